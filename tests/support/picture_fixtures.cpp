/*
 * Makes icon and PNG files byte by byte and pairs them with the pixels a decoder should return,
 * along with damaged files it should reject. iconCases draws pixels with patternPixels, stores
 * them with iconFile and keeps the same pixels as the expected result. iconFile takes each image
 * from pngPicture or bitmapIconImage, depending on its depth. embeddedCases does the like for
 * single pictures, with one JPEG read from disk, and pixelDifference compares a decoder's result
 * with the table.
 */
#include "picture_fixtures.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "typed_files.h"

namespace velmic::test {
namespace {

// The position of a colour is its palette index: the table is written out as the palette and
// searched for the index of each pixel.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

void putLittle16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void putLittle32(Bytes& out, std::uint32_t value) {
    putLittle16(out, value & 0xFFFF);
    putLittle16(out, value >> 16);
}
void putBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The bitwise, reflected CRC-32 that PNG chunks use. 0u - (crc & 1u) is all ones when the low bit
// is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, but the checksum covers the type as well, so both are joined
// before it is taken. type must have at least four characters.
void putChunk(Bytes& out, const char* type, const Bytes& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig32(out, crc32(typed.data(), typed.size()));
}

// Rounds up to whole 32-bit words: 16 pixels take 8 bytes at 4 bits, and 4 bytes in the 1-bit
// mask, where 2 would hold them.
std::uint32_t rowBytes(std::uint32_t width, int bits) {
    return (width * static_cast<std::uint32_t>(bits) + 31) / 32 * 4;
}

// A bitmap-form icon image: header with twice the height, palette, picture
// and mask, both from the bottom row.
Bytes bitmapIconImage(const IconImage& image) {
    const std::uint32_t size = image.size;
    const int bits = image.bitsPerPixel;
    const std::uint32_t pictureRow = rowBytes(size, bits);
    const std::uint32_t maskRow = rowBytes(size, 1);
    Bytes out;
    putLittle32(out, 40);
    putLittle32(out, size);
    putLittle32(out, size * 2);
    putLittle16(out, 1);
    putLittle16(out, static_cast<std::uint32_t>(bits));
    putLittle32(out, 0);
    putLittle32(out, (pictureRow + maskRow) * size);
    for (int i = 0; i < 4; ++i) putLittle32(out, 0);
    if (bits == 4)
        for (const std::uint32_t colour : kStandardColours) putLittle32(out, colour);
    const std::size_t picture = out.size();
    // Zero fill matters: the code below only sets bits with |=, a mask bit of 0 means opaque, and
    // the row padding is left as it is.
    out.resize(picture + std::size_t{pictureRow + maskRow} * size, 0);
    const std::size_t mask = picture + std::size_t{pictureRow} * size;
    for (std::uint32_t y = 0; y < size; ++y) {
        // The top row is stored last: with size 16, y = 0 goes to row 15.
        const std::size_t row = size - 1 - y;
        for (std::uint32_t x = 0; x < size; ++x) {
            const std::uint32_t pixel = image.pixels[y * size + x];
            // A transparent pixel is set in the mask and stays 0 in the picture, so its colour is
            // lost; expected pixels must therefore be 0 there. For x = 10 the bit is 0x80 >> 2 =
            // 0x20 in byte 1 of the row.
            if ((pixel >> 24) == 0) {
                out[mask + row * maskRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                continue;
            }
            if (bits == 4) {
                // The colour has to be in the table exactly. One that is not would give index 16,
                // which does not fit the four bits of a pixel.
                const auto index = static_cast<std::uint8_t>(
                    std::find(kStandardColours.begin(), kStandardColours.end(), pixel & 0xFFFFFF) -
                    kStandardColours.begin());
                // Two pixels share a byte, the left one in the high half.
                out[picture + row * pictureRow + x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
            } else {
                for (int byte = 0; byte < 4; ++byte)
                    out[picture + row * pictureRow + x * 4 + byte] = static_cast<std::uint8_t>(pixel >> (8 * byte));
            }
        }
    }
    return out;
}

// Expects the pixels of first, which must be the image stored first in file. Tolerance is given
// only to a bitmap-form image with some alpha between 1 and 254; PNG images and plain opaque or
// transparent ones must match exactly.
IconCase decodedIcon(std::string name, Bytes file, const IconImage& first) {
    const bool translucent = std::any_of(first.pixels.begin(), first.pixels.end(), [](std::uint32_t pixel) {
        return (pixel >> 24) != 0 && (pixel >> 24) != 0xFF;
    });
    const int tolerance = first.bitsPerPixel != 0 && translucent ? 4 : 0;
    return {std::move(name), std::move(file), true, first.size, first.size, first.pixels, tolerance};
}

IconCase invalidIcon(std::string name, Bytes file) { return {std::move(name), std::move(file), false, 0, 0, {}, 0}; }

Pixels filled(std::uint32_t width, std::uint32_t height, std::uint32_t colour) {
    return Pixels(std::size_t{width} * height, colour);
}

}  // namespace

Bytes pngPicture(std::uint32_t width, std::uint32_t height, const Pixels& pixels) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBig32(header, width);
    putBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter choice, no interlace
    putChunk(out, "IHDR", header);

    Bytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t pixel = pixels[y * width + x];
            // From 0xAARRGGBB to the byte order of PNG: red, green, blue, alpha.
            raw.insert(raw.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)});
        }
    }
    // zlib with stored blocks, then the Adler-32 of the raw bytes.
    Bytes data = {0x78, 0x01};
    std::size_t at = 0;
    // The test comes last so that a picture without pixels still gets its one final block.
    do {
        // A stored block's length has 16 bits, so 80100 raw bytes would become blocks of 65535 and
        // 14565.
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        // Only the block that reaches the end of raw carries the final flag; a decoder stops there
        // and expects the checksum next.
        data.push_back(at + length == raw.size() ? 1 : 0);
        putLittle16(data, static_cast<std::uint32_t>(length));
        // The length is followed by its complement, which a decoder compares with it.
        putLittle16(data, static_cast<std::uint32_t>(~length & 0xFFFF));
        data.insert(data.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32: a sums the bytes starting from 1, b sums the values of a, both modulo 65521, the
    // largest prime below 65536.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(data, b << 16 | a);
    putChunk(out, "IDAT", data);
    putChunk(out, "IEND", {});
    return out;
}

Bytes iconFile(const std::vector<IconImage>& images) {
    // The images are encoded before the directory is written, since it states their sizes and
    // offsets.
    std::vector<Bytes> stored;
    for (const IconImage& image : images)
        stored.push_back(image.bitsPerPixel == 0 ? pngPicture(image.size, image.size, image.pixels)
                                                 : bitmapIconImage(image));
    Bytes out;
    putLittle16(out, 0);
    putLittle16(out, 1);
    putLittle16(out, static_cast<std::uint32_t>(images.size()));
    // Image data starts behind the 6-byte header and 16 bytes for each directory entry: at 54 for
    // three images.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(images[i].size));  // 256 is 0
        out.push_back(static_cast<std::uint8_t>(images[i].size));
        out.push_back(images[i].bitsPerPixel == 4 ? 16 : 0);
        out.push_back(0);
        putLittle16(out, 1);
        putLittle16(out, images[i].bitsPerPixel == 4 ? 4 : 32);
        putLittle32(out, static_cast<std::uint32_t>(stored[i].size()));
        putLittle32(out, offset);
        offset += static_cast<std::uint32_t>(stored[i].size());
    }
    // Must keep the order of the directory, as the offsets were summed up in it.
    for (const Bytes& image : stored) out.insert(out.end(), image.begin(), image.end());
    return out;
}

// Tiles of 3 x 2 pixels choose between transparent, translucent and opaque, so each kind meets the
// others at many edges. Sizes below 64 keep the translucent alphas under 0xFF: the highest is 3 *
// 0x40 + x. Without translucent, the result suits a 4-bit image.
Pixels patternPixels(std::uint32_t size, bool translucent) {
    Pixels pixels(std::size_t{size} * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            std::uint32_t& pixel = pixels[y * size + x];
            // Each pair of rows shifts the choice by 5: x = 4, y = 3 gives (1 + 5) % 7 = 6, an
            // opaque pixel.
            const std::uint32_t pick = (x / 3 + y / 2 * 5) % 7;
            if (pick == 0) {
                pixel = 0;  // transparent
            } else if (translucent && pick < 4) {
                // Straight colour under alphas from faint to nearly opaque.
                pixel = (pick * 0x40 + x) << 24 | ((0x20 + 9 * y) & 0xFF) << 16 | ((0x90 - 3 * x) & 0xFF) << 8 | 0x55;
            } else {
                // The + 1 skips black, the first entry: x = 4, y = 3 gives 13 % 15 + 1 = 14, cyan.
                pixel = 0xFF000000u | kStandardColours[(x + 3 * y) % 15 + 1];
            }
        }
    }
    return pixels;
}

std::vector<IconCase> iconCases() {
    // The sizes in the three-image file tell its first image, 48 wide, from the two of 16.
    const IconImage fourBit{16, 4, patternPixels(16, false)};
    const IconImage withAlpha{16, 32, patternPixels(16, true)};
    const IconImage large{48, 32, patternPixels(48, true)};
    const IconImage png{20, 0, patternPixels(20, true)};
    const IconImage opaque{24, 32, filled(24, 24, 0xFF2040E0)};

    std::vector<IconCase> cases;
    cases.push_back(decodedIcon("16 colours with a mask", iconFile({fourBit}), fourBit));
    cases.push_back(decodedIcon("32 bits with alpha", iconFile({withAlpha}), withAlpha));
    cases.push_back(decodedIcon("fully opaque", iconFile({opaque}), opaque));
    // The first image, not the one nearest some preferred size.
    cases.push_back(decodedIcon("first of three images", iconFile({large, fourBit, withAlpha}), large));
    cases.push_back(decodedIcon("PNG image", iconFile({png}), png));

    // The damaged files below start from this one, so each differs from a decodable icon in one
    // respect.
    const Bytes good = iconFile({withAlpha});
    cases.push_back(invalidIcon("empty file", {}));
    cases.push_back(invalidIcon("text", bytesOf("this is not an icon at all, only some words")));
    cases.push_back(invalidIcon("a bitmap file", makeBmp({16, 16, 24, false, 0, 1})));
    Bytes cursor = good;
    // Byte 2 is the low byte of the file type: 1 is an icon, 2 a cursor.
    cursor[2] = 2;
    cases.push_back(invalidIcon("a cursor", cursor));
    Bytes noImages = good;
    // Byte 4 is the low byte of the image count; the directory entry and the image stay in place
    // behind it.
    noImages[4] = 0;
    cases.push_back(invalidIcon("no images", noImages));
    cases.push_back(invalidIcon("directory only", cut(good, 6 + 16)));
    // The file has 22 + 40 + (64 + 4) * 16 = 1150 bytes, so the cut takes all 64 mask bytes and
    // the last 136 of the picture.
    cases.push_back(invalidIcon("image cut short", cut(good, good.size() - 200)));
    Bytes farOffset = good;
    farOffset[6 + 12 + 3] = 0x40;  // the image 1 GiB into a small file
    cases.push_back(invalidIcon("image beyond the end", farOffset));
    return cases;
}

// Each case states the bytes, the format they are to be read as, the largest width and height, and
// the result. Throws if four_blocks.jpg cannot be read from fixtures.
std::vector<EmbeddedCase> embeddedCases(const std::string& fixtures) {
    const Pixels sample = {0xFFC01020, 0x80FFFFFF, 0x00000000, 0xFF00FF00,  //
                           0x40102030, 0xFF808080, 0xFF0000FF, 0xC0FF8000,  //
                           0xFFFFFFFF, 0xFF000000, 0x20FF00FF, 0xFF123456};
    const Bytes png = pngPicture(4, 3, sample);
    // One colour throughout, so the scaled results do not depend on how a decoder blends pixels.
    const Bytes wide = pngPicture(40, 20, filled(40, 20, 0xFF3366CC));
    const Bytes jpeg = readFileBytes(fixtures + "/four_blocks.jpg");
    Pixels blocks(16 * 16);
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            blocks[y * 16 + x] = y < 8 ? (x < 8 ? 0xFFC01020 : 0xFF20A040) : (x < 8 ? 0xFF2040E0 : 0xFFF0E0D0);

    std::vector<EmbeddedCase> cases;
    cases.push_back({"PNG at its own size", png, false, 257, 257, true, 4, 3, sample, 0});
    // Each side is bounded on its own: the picture is not kept in proportion.
    cases.push_back({"PNG scaled into the box", wide, false, 10, 10, true, 10, 10, filled(10, 10, 0xFF3366CC), 0});
    // Only the height is over its bound: 20 rows become 5, while the 40 columns are within 100 and
    // stay.
    cases.push_back({"PNG lower than it is", wide, false, 100, 5, true, 40, 5, filled(40, 5, 0xFF3366CC), 0});
    cases.push_back({"JPEG at its own size", jpeg, true, 257, 257, true, 16, 16, blocks, 3});
    // Here and in the next case the bytes are intact and only the stated format is wrong, so a
    // decoder that goes by the content fails.
    cases.push_back({"PNG read as JPEG", png, true, 257, 257, false, 0, 0, {}, 0});
    cases.push_back({"JPEG read as PNG", jpeg, false, 257, 257, false, 0, 0, {}, 0});
    // Half of the 119 bytes ends inside the pixel chunk, so the size can still be read but the
    // picture cannot be completed.
    cases.push_back({"PNG cut short", cut(png, png.size() / 2), false, 257, 257, false, 0, 0, {}, 0});
    cases.push_back({"JPEG header only", cut(jpeg, 20), true, 257, 257, false, 0, 0, {}, 0});
    cases.push_back({"random bytes", patternBytes(500), false, 257, 257, false, 0, 0, {}, 0});
    return cases;
}

std::string pixelDifference(const Pixels& expected, const Pixels& actual, std::uint32_t width, int tolerance) {
    // Comparing the sizes first keeps the loop below within both vectors.
    if (expected.size() != actual.size()) {
        std::ostringstream text;
        text << actual.size() << " pixels where " << expected.size() << " were expected";
        return text.str();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int wanted = static_cast<int>((expected[i] >> shift) & 0xFF);
            const int got = static_cast<int>((actual[i] >> shift) & 0xFF);
            // Channels are compared one by one, so a small difference in one cannot carry into the
            // next as it would between whole pixel values.
            if (std::abs(wanted - got) > tolerance) {
                std::ostringstream text;
                // The position is written before std::hex and so stays decimal: i = 21 in a width
                // of 16 is pixel 5, 1.
                text << "pixel " << i % width << ", " << i / width << " is " << std::hex << actual[i] << " not "
                     << expected[i];
                return text.str();
            }
        }
    }
    return {};
}

}  // namespace velmic::test
