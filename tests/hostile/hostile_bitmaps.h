// Bitmaps that lie, made in code: header fields changed after the fact,
// RLE data that runs off its picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bmp_fixture.h"

namespace velmic::test {

// bytes with the 32-bit little-endian field at offset set to value.
Bytes withField(Bytes bytes, std::size_t offset, std::uint32_t value);

// An 8-bit RLE bitmap whose data jumps past the picture's corner and then
// claims more literal pixels than the file holds.
Bytes brokenRle8Bitmap();

// A carrier file that holds message, hidden in a clean 24-bit bitmap of
// width x height.
Bytes crypticBitmap(std::int32_t width, std::int32_t height, const Bytes& message);

}  // namespace velmic::test
