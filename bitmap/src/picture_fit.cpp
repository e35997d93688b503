#include "bitmap/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace velmic {
namespace {

// side scaled by limit / limiting, to the nearest pixel, within 1 and most.
std::uint32_t scaledSide(std::uint32_t side, std::uint32_t limit, std::uint32_t limiting, std::uint32_t most) {
    const double scaled = std::round(static_cast<double>(side) * limit / limiting);
    return static_cast<std::uint32_t>(std::clamp(scaled, 1.0, static_cast<double>(most)));
}

}  // namespace

PictureFit fitInBox(std::uint32_t width, std::uint32_t height, std::uint32_t boxWidth, std::uint32_t boxHeight) {
    if (width == 0 || height == 0 || boxWidth == 0 || boxHeight == 0) return {};
    PictureFit fit;
    if (width <= boxWidth && height <= boxHeight) {
        fit.width = width;
        fit.height = height;
    } else if (std::uint64_t{width} * boxHeight >= std::uint64_t{height} * boxWidth) {
        // The width limits: the picture is at least as wide, for its height, as the box.
        fit.width = boxWidth;
        fit.height = scaledSide(height, boxWidth, width, boxHeight);
    } else {
        fit.height = boxHeight;
        fit.width = scaledSide(width, boxHeight, height, boxWidth);
    }
    fit.left = (boxWidth - fit.width) / 2;
    fit.top = (boxHeight - fit.height) / 2;
    return fit;
}

}  // namespace velmic
