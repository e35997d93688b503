#include "app/preview_sizing.h"

#include <cmath>
#include <cstdlib>

namespace velmic {
namespace {

// A product of a 32-bit factor and a 53-bit mantissa needs more than 64 bits.
__extension__ typedef unsigned __int128 u128;

constexpr int kDoubleMantissaBits = 53;
constexpr int kExtendedMantissaBits = 64;

int bitLength(u128 value) {
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// value rounded to the nearest multiple of 2^shift, ties to even, divided by 2^shift.
u128 roundShiftRight(u128 value, int shift) {
    const u128 kept = value >> shift;
    const u128 rest = value & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) return kept + 1;
    return kept;
}

int truncatedInt(std::uint64_t factor, double ratio) {
    return static_cast<int>(truncatedExtendedProduct(factor, ratio));
}

}  // namespace

std::uint64_t truncatedExtendedProduct(std::uint64_t factor, double ratio) {
    if (factor == 0 || ratio == 0.0) return 0;
    // ratio = mantissa x 2^exponent with an integral 53-bit mantissa.
    int exponent = 0;
    const double fraction = std::frexp(ratio, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kDoubleMantissaBits));
    exponent -= kDoubleMantissaBits;

    // The exact product, then rounded to the extended format's 64 bits.
    u128 product = u128{factor} * mantissa;
    const int excess = bitLength(product) - kExtendedMantissaBits;
    if (excess > 0) {
        product = roundShiftRight(product, excess);
        exponent += excess;
    }

    // Truncation toward zero drops the fractional bits.
    if (exponent >= 0) return static_cast<std::uint64_t>(product << exponent);
    if (-exponent >= 128) return 0;
    return static_cast<std::uint64_t>(product >> -exponent);
}

std::optional<PreviewSize> sizePreview(std::int32_t bitmapWidth, std::int32_t bitmapHeight, int boxWidth,
                                       int boxHeight) {
    const auto width = static_cast<std::uint64_t>(std::llabs(bitmapWidth));
    const auto height = static_cast<std::uint64_t>(std::llabs(bitmapHeight));
    if (width == 0 || height == 0) return std::nullopt;

    const double widthRatio = static_cast<double>(boxWidth) / static_cast<double>(width);
    const double heightRatio = static_cast<double>(boxHeight) / static_cast<double>(height);
    if (heightRatio >= 1 && widthRatio >= 1) return PreviewSize{boxWidth, boxHeight, false};
    // Equal ratios take the width-limited size.
    const bool widthLimits = heightRatio >= 1 || (widthRatio < 1 && heightRatio >= widthRatio);
    if (widthLimits) return PreviewSize{boxWidth, truncatedInt(height, widthRatio), true};
    return PreviewSize{truncatedInt(width, heightRatio), boxHeight, true};
}

}  // namespace velmic
