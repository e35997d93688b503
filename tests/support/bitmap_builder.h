// Bitmap files of every header kind, made in code field by field, so a test
// states exactly the oddity it is about.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bmp_fixture.h"

namespace velmic::test {

struct BitmapLayout {
    std::uint32_t headerSize = 40;  // 12 core, 16..64 OS/2 2.x, 40, 52, 56, 108, 124
    std::int32_t width = 4;         // written as 16 bits in a core header
    std::int32_t height = 3;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
    std::uint32_t reserved = 0;  // the two reserved words
    // Inside a V2 header and later (three in a V2, four from V3 on), or
    // behind any other header, as many as are given.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette;        // 0xRRGGBB, 3 bytes an entry in a core header, 4 otherwise
    std::uint32_t gap = 0;                     // unused bytes between the palette and the pixels
    Bytes pixels;                              // the pixel data as stored
    std::optional<std::uint32_t> pixelOffset;  // instead of the offset the parts above give
    // A V4 header's colour space, and a V5 header's profile offset (from the
    // start of the info header) and size.
    std::uint32_t colourSpace = 0;
    std::uint32_t profileData = 0;
    std::uint32_t profileSize = 0;
    Bytes trailing;  // bytes behind the pixel data, such as a colour profile
};

Bytes buildBitmap(const BitmapLayout& layout);

// Uncompressed pixel data: values (palette indices or packed pixels, little
// endian) given row by row from the top, stored bottom-up unless topDown,
// each row padded to four bytes.
Bytes storeRows(std::uint32_t width, std::uint32_t height, int bitsPerPixel, const std::vector<std::uint64_t>& values,
                bool topDown = false);

// A palette of count distinct colours.
std::vector<std::uint32_t> distinctPalette(std::uint32_t count, std::uint32_t seed = 1);

// A picture of the given header, sizes, depth and compression, all else as
// BitmapLayout gives it.
BitmapLayout layout(std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel,
                    std::uint32_t compression = 0);

// A picture of 64 x 64 with a 40-byte header, to vary one field at a time:
// its pixel data fills whole rows at the given depth, and is 16 KiB when
// compressed or of no depth.
BitmapLayout squarePicture(std::uint16_t bitsPerPixel, std::uint32_t compression = 0, std::uint32_t paletteEntries = 0);
BitmapLayout withHeader(BitmapLayout layout, std::uint32_t headerSize, std::vector<std::uint32_t> masks = {});
// With gap unused bytes between the palette and the pixels.
BitmapLayout withGap(BitmapLayout layout, std::uint32_t gap);
BitmapLayout withPlanes(BitmapLayout layout, std::uint16_t planes);
BitmapLayout withMasks(BitmapLayout layout, std::vector<std::uint32_t> masks);
BitmapLayout withColorsUsed(BitmapLayout layout, std::uint32_t colorsUsed);
// With size bytes of no meaning after the pixel data.
BitmapLayout withTrailing(BitmapLayout layout, std::size_t size);
// Behind a V5 header, with an embedded colour profile of profileSize bytes
// stored gap bytes after the pixel data.
BitmapLayout withProfileAfterPixels(BitmapLayout layout, std::uint32_t profileSize, std::uint32_t gap);

}  // namespace velmic::test
