// How big a carrier preview is drawn: the bitmap scaled into the preview
// box, keeping its proportions, or at its natural size when it fits.
#pragma once

#include <cstdint>
#include <optional>

namespace velmic {

// A size in whole pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
};

struct PreviewSize {
    int width = 0;
    int height = 0;
    bool stretch = false;

    bool operator==(const PreviewSize& other) const {
        return width == other.width && height == other.height && stretch == other.stretch;
    }
};

// The preview size for a bitmap of bitmapWidth x bitmapHeight in a box of
// boxWidth x boxHeight, or nothing when a ratio would divide by zero (a
// width or height of 0). A negative dimension (a top-down bitmap) is sized
// by its absolute value.
std::optional<PreviewSize> sizePreview(std::int32_t bitmapWidth, std::int32_t bitmapHeight, int boxWidth,
                                       int boxHeight);

// The most pixels a preview of this size reads its picture at, in a box of
// boxSize logical pixels drawn at scale device pixels each: a stretched
// preview fills its control at the device's pixels; one that is not shows
// the picture at its own size, which the box bounds.
PixelSize picturePixels(const PreviewSize& shown, PixelSize boxSize, double scale);

// numerator / denominator as the extended-precision unit stores a quotient
// in a double: rounded to a 64-bit mantissa first, then again to the
// double's 53 bits, each time to nearest even. The second rounding can land
// one unit away from the quotient rounded once: 257 / 14959 is one unit
// larger, 257 / 21823 one unit smaller. Exact on every compiler.
// denominator must not be 0.
double extendedRatio(std::int32_t numerator, std::uint32_t denominator);

// trunc(factor x ratio) with the product first rounded to a 64-bit mantissa,
// round to nearest even, as the extended-precision unit forms it: a 258 x 258
// bitmap thus previews at 257 x 256 where plain doubles would give 257.
// Exact on every compiler, whatever its long double is. ratio must be finite
// and not negative.
std::uint64_t truncatedExtendedProduct(std::uint64_t factor, double ratio);

}  // namespace velmic
