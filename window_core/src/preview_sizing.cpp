#include "window_core/preview_sizing.h"

#include <algorithm>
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

// value rounded to the nearest multiple of 2^shift, ties to even, divided by
// 2^shift. inexactBelow says that the true value lies a little above value,
// by less than one unit of its last bit, so that a seeming tie is not one.
u128 roundShiftRight(u128 value, int shift, bool inexactBelow = false) {
    const u128 kept = value >> shift;
    const u128 rest = value & ((u128{1} << shift) - 1);
    const u128 half = u128{1} << (shift - 1);
    if (rest > half || (rest == half && (inexactBelow || (kept & 1) != 0))) return kept + 1;
    return kept;
}

// Rounds mantissa x 2^exponent to at most bits significant bits, ties to even.
void roundToBits(u128& mantissa, int& exponent, int bits, bool inexactBelow = false) {
    const int excess = bitLength(mantissa) - bits;
    if (excess <= 0) return;
    mantissa = roundShiftRight(mantissa, excess, inexactBelow);
    exponent += excess;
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
    roundToBits(product, exponent, kExtendedMantissaBits);

    // Truncation toward zero drops the fractional bits.
    if (exponent >= 0) return static_cast<std::uint64_t>(product << exponent);
    if (-exponent >= 128) return 0;
    return static_cast<std::uint64_t>(product >> -exponent);
}

double extendedRatio(std::int32_t numerator, std::uint32_t denominator) {
    if (numerator == 0) return 0.0;
    const auto magnitude = static_cast<std::uint64_t>(std::llabs(numerator));
    // A 32-bit numerator shifted by 96 still fits, and over a 32-bit
    // denominator leaves more than the 64 quotient bits kept: the remainder
    // only ever decides a seeming tie.
    constexpr int kShift = 96;
    const u128 scaled = u128{magnitude} << kShift;
    u128 quotient = scaled / denominator;
    const bool remainder = scaled % denominator != 0;
    int exponent = -kShift;
    // First to the extended format's 64 bits, then to the 53 of the double
    // the ratio is stored in.
    roundToBits(quotient, exponent, kExtendedMantissaBits, remainder);
    roundToBits(quotient, exponent, kDoubleMantissaBits);
    const double ratio = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(quotient)), exponent);
    return numerator < 0 ? -ratio : ratio;
}

PixelSize picturePixels(const PreviewSize& shown, PixelSize boxSize, double scale) {
    if (!shown.stretch) return boxSize;
    const auto devicePixels = [scale](int logical) {
        return std::max(1, static_cast<int>(std::lround(static_cast<double>(logical) * scale)));
    };
    return {devicePixels(shown.width), devicePixels(shown.height)};
}

std::optional<PreviewSize> sizePreview(std::int32_t bitmapWidth, std::int32_t bitmapHeight, int boxWidth,
                                       int boxHeight) {
    const auto width = static_cast<std::uint64_t>(std::llabs(bitmapWidth));
    const auto height = static_cast<std::uint64_t>(std::llabs(bitmapHeight));
    if (width == 0 || height == 0) return std::nullopt;

    const double widthRatio = extendedRatio(boxWidth, static_cast<std::uint32_t>(width));
    const double heightRatio = extendedRatio(boxHeight, static_cast<std::uint32_t>(height));
    if (heightRatio >= 1 && widthRatio >= 1) return PreviewSize{boxWidth, boxHeight, false};
    // Equal ratios take the width-limited size.
    const bool widthLimits = heightRatio >= 1 || (widthRatio < 1 && heightRatio >= widthRatio);
    if (widthLimits) return PreviewSize{boxWidth, truncatedInt(height, widthRatio), true};
    return PreviewSize{truncatedInt(width, heightRatio), boxHeight, true};
}

}  // namespace velmic
