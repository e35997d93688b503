// Byte counts as the window's hints give them: "294,861 bytes", and in the
// largest binary unit that keeps a whole number in front, "288 KiB".
#pragma once

#include <cstdint>
#include <string>

namespace velmic {

// "1 byte", "0 bytes", "294,861 bytes": digits grouped in threes.
std::string byteCountText(std::int64_t bytes);

// Three significant digits in KiB, MiB, GiB or TiB: "288 KiB", "28.8 KiB",
// "2.88 MiB"; below 1 KiB the byte count itself.
std::string dataSizeText(std::int64_t bytes);

}  // namespace velmic
