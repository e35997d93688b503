#include "window_core/error_colour.h"

#include <algorithm>

namespace velmic {

std::uint32_t errorTextColour(std::uint32_t background) {
    const std::uint32_t red = (background >> 16) & 0xFF, green = (background >> 8) & 0xFF, blue = background & 0xFF;
    // The lightness of hue, saturation and lightness: halfway between the
    // strongest and the weakest channel.
    const std::uint32_t lightness = (std::max({red, green, blue}) + std::min({red, green, blue})) / 2;
    return lightness < 128 ? 0xFF6B6B : 0xC01010;
}

}  // namespace velmic
