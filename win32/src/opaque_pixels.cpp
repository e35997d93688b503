#include "win32/opaque_pixels.h"

#include <cstdint>

namespace velmic {

void flattenOnto(PreviewPixels& picture, COLORREF background) {
    if (!picture.hasAlpha) return;
    const std::uint32_t backRed = GetRValue(background), backGreen = GetGValue(background),
                        backBlue = GetBValue(background);
    for (std::uint32_t& pixel : picture.pixels) {
        const std::uint32_t alpha = pixel >> 24;
        const auto mix = [alpha](std::uint32_t front, std::uint32_t back) {
            return (front * alpha + back * (255 - alpha) + 127) / 255;
        };
        pixel = 0xFF000000u | mix(pixel >> 16 & 0xFF, backRed) << 16 | mix(pixel >> 8 & 0xFF, backGreen) << 8 |
                mix(pixel & 0xFF, backBlue);
    }
    picture.hasAlpha = false;
}

}  // namespace velmic
