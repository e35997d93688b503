#include "icon_file.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmic {
namespace {

// The 16 standard colours in the order of Windows' default palette.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Explorer's large and extra-large views and the task bar at high DPI pick
// these; each is drawn from the design without blending any pixels.
constexpr std::array<int, 3> kLargerSizes = {48, 64, 256};

constexpr std::uint32_t kInfoHeaderSize = 40;

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Rows of a bitmap are padded to whole 32-bit words.
std::size_t rowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

bool transparent(std::uint32_t pixel) { return (pixel >> 24) == 0; }

int standardIndex(std::uint32_t pixel) {
    const auto found = std::find(kStandardColours.begin(), kStandardColours.end(), pixel & 0xFFFFFF);
    return found == kStandardColours.end() ? -1 : static_cast<int>(found - kStandardColours.begin());
}

// The image as an icon stores it: a header with twice the height (picture
// and mask), the palette when there is one, the picture's rows, then the
// mask's rows (1 where the picture is transparent), both from the bottom.
std::vector<std::uint8_t> iconImage(const XpmImage& design, int size, int bitsPerPixel) {
    const std::size_t pictureRow = rowBytes(size, bitsPerPixel);
    const std::size_t maskRow = rowBytes(size, 1);
    const std::size_t pictureBytes = pictureRow * static_cast<std::size_t>(size);
    const std::size_t maskBytes = maskRow * static_cast<std::size_t>(size);
    std::vector<std::uint8_t> out;
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size * 2));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitsPerPixel));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(pictureBytes + maskBytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, bitsPerPixel == 4 ? 16 : 0);
    put32(out, 0);
    if (bitsPerPixel == 4) {
        for (const std::uint32_t rgb : kStandardColours) put32(out, rgb);  // blue, green, red, 0
    }
    const std::size_t pictureStart = out.size();
    out.resize(pictureStart + pictureBytes + maskBytes, 0);
    for (int y = 0; y < size; ++y) {
        const std::size_t stored = static_cast<std::size_t>(size - 1 - y);
        std::uint8_t* picture = out.data() + pictureStart + stored * pictureRow;
        std::uint8_t* mask = out.data() + pictureStart + pictureBytes + stored * maskRow;
        for (int x = 0; x < size; ++x) {
            // Each pixel repeats the design pixel it lies on.
            const std::uint32_t pixel = design.at(x * design.width / size, y * design.height / size);
            if (transparent(pixel)) {
                // Black with alpha 0 in the picture, 1 in the mask.
                mask[x / 8] = static_cast<std::uint8_t>(mask[x / 8] | (0x80 >> (x % 8)));
            } else if (bitsPerPixel == 4) {
                const int index = standardIndex(pixel);
                picture[x / 2] = static_cast<std::uint8_t>(picture[x / 2] | (x % 2 == 0 ? index << 4 : index));
            } else {
                for (int shift = 0; shift < 32; shift += 8)
                    picture[x * 4 + shift / 8] = static_cast<std::uint8_t>((pixel >> shift) & 0xFF);
            }
        }
    }
    return out;
}

}  // namespace

std::vector<int> iconFileSizes(int designSize) {
    std::vector<int> sizes{designSize};
    for (const int size : kLargerSizes)
        if (size > designSize) sizes.push_back(size);
    return sizes;
}

std::vector<std::uint8_t> makeIconFile(const XpmImage& design, std::string& error) {
    if (design.width != design.height || design.width > 256) {
        error = "the design must be square and at most 256 pixels";
        return {};
    }
    for (const std::uint32_t pixel : design.pixels) {
        if (!transparent(pixel) && standardIndex(pixel) < 0) {
            error = "the design uses a colour outside the 16 standard colours";
            return {};
        }
    }
    const std::vector<int> sizes = iconFileSizes(design.width);
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes) images.push_back(iconImage(design, size, size == design.width ? 4 : 32));

    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(sizes.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const bool design4Bit = sizes[i] == design.width;
        // 256 is written as 0 in the byte-wide size fields.
        out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(sizes[i] & 0xFF));
        out.push_back(design4Bit ? 16 : 0);
        out.push_back(0);
        put16(out, 1);
        put16(out, design4Bit ? 4 : 32);
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace velmic
