// Stored pixels to colours: palette indices through the palette, packed
// pixels through their channel masks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bitmap/bitmap_header.h"

namespace velmic::detail {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

// One channel of a packed pixel. A mask wider than 8 bits gives its top 8;
// a narrower one is widened by repeating its bits, so that its largest
// value is 255.
class Channel {
public:
    explicit Channel(std::uint32_t mask);
    bool present() const { return m_mask != 0; }
    std::uint32_t operator()(std::uint32_t pixel) const { return m_levels[(pixel & m_mask) >> m_shift]; }

private:
    std::uint32_t m_mask;
    unsigned m_shift = 0;
    std::array<std::uint8_t, 256> m_levels{};
};

class PixelDecoder {
public:
    // palette: 0xAARRGGBB for each index the depth can hold; indices the
    // file gives no colour for are opaque black.
    PixelDecoder(const BitmapHeader& header, std::vector<std::uint32_t> palette);

    bool hasAlpha() const { return m_alpha.present(); }
    // Opaque pixels stored as blue, green and red bytes (and one unused):
    // their bytes are their colour.
    bool storedAsColourBytes() const { return m_plainBytes; }
    std::uint32_t paletteColour(std::uint32_t index) const { return m_palette[index]; }
    // Decodes count pixels stored from the first bit of bytes on.
    void decode(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const;

private:
    void decodeIndices(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const;
    void decodePacked(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const;

    std::uint16_t m_bitsPerPixel;
    std::vector<std::uint32_t> m_palette;
    Channel m_red;
    Channel m_green;
    Channel m_blue;
    Channel m_alpha;
    // 24 bits, or 32 with the standard masks and no alpha: the bytes are the colour.
    bool m_plainBytes;
};

// The palette the pixels index, read from the file's first bytes: entries
// beyond what the header and the file give are opaque black. Empty when
// the head does not hold the whole palette.
std::vector<std::uint32_t> readPalette(const BitmapHeader& header, const std::vector<std::uint8_t>& head);

}  // namespace velmic::detail
