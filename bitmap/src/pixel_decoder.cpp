/*
 * Turns stored pixels into 0xAARRGGBB colours. A PixelDecoder picks one of three routes by depth
 * and masks: palette lookup up to 8 bits, direct byte copying for plain colour bytes, and channel
 * masks for the rest. Costly work is done once at construction, where each Channel tabulates its
 * levels, so that decoding a pixel takes only shifts and lookups.
 */
#include "pixel_decoder.h"

#include "files/little_endian.h"

namespace velmic::detail {
namespace {

int bitLength(std::uint32_t value) {
    int bits = 0;
    for (; value != 0; value >>= 1) ++bits;
    return bits;
}

// value of bits bits (1 to 8) widened to 8 by repeating its bits.
std::uint8_t widened(std::uint32_t value, int bits) {
    // The bits move to the top and are then copied downwards, doubling each time. Five bits 10110
    // become 10110000, then 10110101; a single 1 grows through 11 and 1111 to 255.
    std::uint32_t result = value << (8 - bits);
    for (int filled = bits; filled < 8; filled *= 2) result |= result >> filled;
    return static_cast<std::uint8_t>(result);
}

}  // namespace

Channel::Channel(std::uint32_t mask) : m_mask(mask) {
    // An absent channel keeps its zeroed table, so it reads as 0 for each pixel.
    if (mask == 0) return;
    // Down to the lowest set bit, then on until what is left fits in 8 bits.
    std::uint32_t left = mask;
    // Mask 0xF800 shifts by 11 to 0x1F, giving levels 0 to 31. The ten-bit 0x3FF00000 shifts by 22
    // to 0xFF, dropping its two lowest bits. What is left never exceeds 255, which keeps lookups
    // inside the table.
    while ((left & 1) == 0 || left > 0xFF) {
        left >>= 1;
        ++m_shift;
    }
    const int bits = bitLength(left);
    for (std::uint32_t value = 0; value <= left; ++value) m_levels[value] = widened(value, bits);
}

PixelDecoder::PixelDecoder(const BitmapHeader& header, std::vector<std::uint32_t> palette)
    : m_bitsPerPixel(header.bitsPerPixel),
      m_palette(std::move(palette)),
      m_red(header.masks.red),
      m_green(header.masks.green),
      m_blue(header.masks.blue),
      m_alpha(header.masks.alpha),
      m_plainBytes(header.bitsPerPixel == 24 ||
                   (header.bitsPerPixel == 32 && header.masks.red == 0xFF0000 && header.masks.green == 0xFF00 &&
                    header.masks.blue == 0xFF && header.masks.alpha == 0)) {}

void PixelDecoder::decode(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const {
    if (m_bitsPerPixel <= 8) return decodeIndices(bytes, count, colours);
    decodePacked(bytes, count, colours);
}

void PixelDecoder::decodeIndices(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const {
    if (m_bitsPerPixel == 8) {
        // Indices are not checked, so the palette must have an entry for each value the depth can
        // hold.
        for (std::uint32_t x = 0; x < count; ++x) colours[x] = m_palette[bytes[x]];
        return;
    }
    // The leftmost pixel in a byte's top bits.
    const unsigned bits = m_bitsPerPixel;
    const unsigned perByte = 8 / bits;
    const unsigned valueMask = (1u << bits) - 1;
    for (std::uint32_t x = 0; x < count; ++x) {
        // At 4 bits, pixel 2 is in byte 1 with shift 8 - 4 * 1 = 4, the upper half; pixel 3 has
        // shift 0, the lower.
        const unsigned shift = 8 - bits * (x % perByte + 1);
        colours[x] = m_palette[(bytes[x / perByte] >> shift) & valueMask];
    }
}

void PixelDecoder::decodePacked(const std::uint8_t* bytes, std::uint32_t count, std::uint32_t* colours) const {
    if (m_plainBytes) {
        const unsigned step = m_bitsPerPixel / 8;
        for (std::uint32_t x = 0; x < count; ++x, bytes += step)
            colours[x] = kOpaqueBlack | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
        return;
    }
    // 24 bits always take the route above, so two and four bytes are the widths handled here.
    const bool wide = m_bitsPerPixel == 32;
    for (std::uint32_t x = 0; x < count; ++x) {
        const std::uint32_t pixel = wide ? readLittle32(bytes) : readLittle16(bytes);
        bytes += wide ? 4 : 2;
        // Without an alpha mask the channel would give 0, making the picture transparent, so full
        // opacity is put in its place.
        const std::uint32_t alpha = m_alpha.present() ? m_alpha(pixel) : 0xFF;
        colours[x] = alpha << 24 | m_red(pixel) << 16 | m_green(pixel) << 8 | m_blue(pixel);
    }
}

std::vector<std::uint32_t> readPalette(const BitmapHeader& header, const std::vector<std::uint8_t>& head) {
    if (!header.hasPalette()) return {};
    const std::size_t start = static_cast<std::size_t>(header.paletteOffset);
    const std::size_t entrySize = header.paletteEntrySize;
    if (start + std::size_t{header.paletteEntries} * entrySize > head.size()) return {};
    // Sized by the depth rather than by the entries given, so a 4-bit picture with 10 colours
    // still gets 16 and its indices 10 to 15 are valid.
    std::vector<std::uint32_t> palette(std::size_t{1} << header.bitsPerPixel, kOpaqueBlack);
    for (std::size_t i = 0; i < header.paletteEntries; ++i) {
        const std::uint8_t* entry = head.data() + start + i * entrySize;
        palette[i] = kOpaqueBlack | std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
    }
    return palette;
}

}  // namespace velmic::detail
