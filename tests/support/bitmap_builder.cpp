#include "bitmap_builder.h"

#include <stdexcept>

namespace velmic::test {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kV2HeaderSize = 52;
constexpr std::uint32_t kV3HeaderSize = 56;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::size_t kColourSpaceField = 56;  // from the start of the info header
constexpr std::size_t kProfileDataField = 112;

void put32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Lowest byte first, as the format stores numbers; bits above the given byte count are dropped.
void append(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Masks stored inside the header: none before V2, three in V2, four after.
std::size_t masksInHeader(std::uint32_t headerSize) {
    if (headerSize < kV2HeaderSize) return 0;
    return headerSize < kV3HeaderSize ? 3 : 4;
}

}  // namespace

Bytes buildBitmap(const BitmapLayout& layout) {
    const bool core = layout.headerSize == kCoreHeaderSize;
    const std::size_t inHeader = masksInHeader(layout.headerSize);
    // A header with room for masks must hold them all. A shorter one has them written after it, in
    // any number.
    if (layout.masks.size() > inHeader && inHeader > 0) throw std::invalid_argument("too many masks for the header");

    Bytes info;
    append(info, layout.headerSize, 4);
    // The 12-byte header has 16-bit sizes and no field for compression, image size or colours, so
    // those parts of the layout are left out of the file.
    if (core) {
        append(info, static_cast<std::uint32_t>(layout.width), 2);
        append(info, static_cast<std::uint32_t>(layout.height), 2);
        append(info, layout.planes, 2);
        append(info, layout.bitsPerPixel, 2);
    } else {
        // The cast keeps the bit pattern, so a negative height, which marks a top-down picture, is
        // stored as it was given.
        append(info, static_cast<std::uint32_t>(layout.width), 4);
        append(info, static_cast<std::uint32_t>(layout.height), 4);
        append(info, layout.planes, 2);
        append(info, layout.bitsPerPixel, 2);
        append(info, layout.compression, 4);
        append(info, layout.pixels.size(), 4);
        append(info, 2835, 4);
        append(info, 2835, 4);
        append(info, layout.colorsUsed, 4);
        append(info, layout.colorsImportant, 4);
        for (std::size_t i = 0; i < inHeader; ++i) append(info, i < layout.masks.size() ? layout.masks[i] : 0, 4);
    }
    // A short OS/2 2.x header stops where its size says.
    info.resize(layout.headerSize, 0);
    // These fields are set in place, which needs the header already grown to its full size with
    // zeros.
    if (layout.headerSize >= kV4HeaderSize) put32(info, kColourSpaceField, layout.colourSpace);
    if (layout.headerSize >= kV5HeaderSize) {
        put32(info, kProfileDataField, layout.profileData);
        put32(info, kProfileDataField + 4, layout.profileSize);
    }
    if (inHeader == 0)
        for (const std::uint32_t mask : layout.masks) append(info, mask, 4);

    // Colours are 0xRRGGBB, so they come out blue first. The short header takes three bytes an
    // entry; the others take four, the last forced to zero.
    for (const std::uint32_t colour : layout.palette) append(info, core ? colour : colour & 0xFFFFFF, core ? 3 : 4);
    info.resize(info.size() + layout.gap, 0);

    // The file header is 14 bytes: with a 40-byte info header and no masks, palette or gap, the
    // pixels start at 54. A layout's own pixelOffset replaces only the stored number; the pixels
    // stay where they are.
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    Bytes out{'B', 'M'};
    append(out, 14 + info.size() + layout.pixels.size() + layout.trailing.size(), 4);
    append(out, layout.reserved, 4);
    append(out, layout.pixelOffset.value_or(offset), 4);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), layout.pixels.begin(), layout.pixels.end());
    out.insert(out.end(), layout.trailing.begin(), layout.trailing.end());
    return out;
}

// The values are listed from the top row down, left to right, whichever way the rows are stored.
// Each must fit in bitsPerPixel: below 8 bits nothing masks it, and a larger one would run into
// the pixels to its left.
Bytes storeRows(std::uint32_t width, std::uint32_t height, int bitsPerPixel, const std::vector<std::uint64_t>& values,
                bool topDown) {
    if (values.size() != std::size_t{width} * height) throw std::invalid_argument("one value a pixel");
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, 12 bytes.
    const std::size_t stride = (std::size_t{width} * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
    Bytes out(stride * height, 0);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::uint32_t storedRow = topDown ? row : height - 1 - row;
        std::uint8_t* line = out.data() + stride * storedRow;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint64_t value = values[std::size_t{row} * width + x];
            if (bitsPerPixel < 8) {
                const std::size_t bit = std::size_t{x} * static_cast<std::size_t>(bitsPerPixel);
                // The leftmost pixel takes the highest bits of a byte: at 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0.
                const int shift = 8 - bitsPerPixel - static_cast<int>(bit % 8);
                line[bit / 8] = static_cast<std::uint8_t>(line[bit / 8] | (value << shift));
            } else {
                const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel) / 8;
                for (std::size_t i = 0; i < bytes; ++i)
                    line[x * bytes + i] = static_cast<std::uint8_t>(value >> (8 * i));
            }
        }
    }
    return out;
}

std::vector<std::uint32_t> distinctPalette(std::uint32_t count, std::uint32_t seed) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Distinct in the low bits, spread over the channels by a multiplier.
        palette.push_back((((i + seed) * 0x9E3779B1u) & 0xFFFF00u) | i);
    }
    return palette;
}

BitmapLayout squarePicture(std::uint16_t bitsPerPixel, std::uint32_t compression, std::uint32_t paletteEntries) {
    BitmapLayout layout;
    layout.width = 64;
    layout.height = 64;
    layout.bitsPerPixel = bitsPerPixel;
    layout.compression = compression;
    layout.palette = distinctPalette(paletteEntries);
    // Rows of 64 pixels need no padding at any whole bit depth, so the size is exact: 24 bits give
    // 12288 bytes. Other compressions get 16384 pattern bytes, not a valid encoded stream.
    const bool wholeRows = (compression == 0 || compression == 3 || compression == 6) && bitsPerPixel > 0;
    layout.pixels = patternBytes(wholeRows ? 64 * std::size_t{64} * bitsPerPixel / 8 : 64 * 64 * 4);
    return layout;
}

BitmapLayout layout(std::uint32_t headerSize, std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel,
                    std::uint32_t compression) {
    BitmapLayout result;
    result.headerSize = headerSize;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = bitsPerPixel;
    result.compression = compression;
    return result;
}

BitmapLayout withHeader(BitmapLayout layout, std::uint32_t headerSize, std::vector<std::uint32_t> masks) {
    layout.headerSize = headerSize;
    layout.masks = std::move(masks);
    return layout;
}

// The stored pixel offset moves with the gap unless the layout sets its own.
BitmapLayout withGap(BitmapLayout layout, std::uint32_t gap) {
    layout.gap = gap;
    return layout;
}

// These bytes count in the file size but not in the header's image size.
BitmapLayout withTrailing(BitmapLayout layout, std::size_t size) {
    layout.trailing = patternBytes(size);
    return layout;
}

BitmapLayout withProfileAfterPixels(BitmapLayout layout, std::uint32_t profileSize, std::uint32_t gap) {
    constexpr std::uint32_t kEmbedded = 0x4D424544;  // 'MBED'
    layout = withTrailing(withHeader(std::move(layout), 124), std::size_t{gap} + profileSize);
    layout.colourSpace = kEmbedded;
    // Counted from the start of the info header, not of the file: 12288 pixel bytes and a gap of 4
    // give 12416. The sum includes no palette and no gap before the pixels, so the layout should
    // have neither.
    layout.profileData = static_cast<std::uint32_t>(124 + layout.pixels.size() + gap);
    layout.profileSize = profileSize;
    return layout;
}

BitmapLayout withPlanes(BitmapLayout layout, std::uint16_t planes) {
    layout.planes = planes;
    return layout;
}

BitmapLayout withMasks(BitmapLayout layout, std::vector<std::uint32_t> masks) {
    layout.masks = std::move(masks);
    return layout;
}

// The palette is left alone, so the stored count can disagree with the entries present.
BitmapLayout withColorsUsed(BitmapLayout layout, std::uint32_t colorsUsed) {
    layout.colorsUsed = colorsUsed;
    return layout;
}

}  // namespace velmic::test
