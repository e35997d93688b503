// Numbers as every file Velmic reads stores them: least significant byte
// first, whatever the machine's own order. The one reader and writer of
// them, for the carrier's fields, the bitmap's headers, icons and
// metafiles, and the encrypted message's header.
#pragma once

#include <cstdint>

namespace velmic {

constexpr std::uint16_t readLittle16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

constexpr std::uint32_t readLittle32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

constexpr void writeLittle32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace velmic
