// Reading header fields the way the format defines them: a byte past the
// end of the file reads as 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/file_io.h"

namespace velmic::detail {

// Reads count header bytes from the input's current position; bytes past
// the end of the file read as 0xFF. Returns how many the file held, or -1
// on a read error.
std::int64_t readHeaderBytes(InputFile& input, std::uint8_t* buffer, std::size_t count);

}  // namespace velmic::detail
