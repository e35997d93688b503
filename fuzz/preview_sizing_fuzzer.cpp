// Preview sizing for any bitmap size and box: a size is refused exactly
// when a ratio would divide by zero; otherwise the preview fits the box,
// keeps the bitmap's proportions and matches the sizing table worked in the
// extended precision the sizes were first computed in.
//
// Input: width and height as signed 32-bit numbers, the box's width and
// height as unsigned 16-bit numbers, all little-endian.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "window_core/preview_sizing.h"

using namespace velmic;
using namespace velmic::fuzz;

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr bool kExtendedIsX87 = std::numeric_limits<long double>::digits == 64;

std::string described(std::int32_t width, std::int32_t height, int boxWidth, int boxHeight) {
    return std::to_string(width) + " x " + std::to_string(height) + " in " + std::to_string(boxWidth) + " x " +
           std::to_string(boxHeight);
}

// box / side as the x87 unit forms it (to a 64-bit mantissa) and then stores
// it (to a double): rounded twice. Elsewhere a plain double division.
double storedRatio(std::uint64_t box, std::uint64_t side) {
    if (kExtendedIsX87) return static_cast<double>(static_cast<long double>(box) / static_cast<long double>(side));
    return static_cast<double>(box) / static_cast<double>(side);
}

// trunc(factor x ratio) with the product held to a 64-bit mantissa, as the
// x87 unit forms it.
int x87Product(std::uint64_t factor, double ratio) {
    return static_cast<int>(static_cast<long double>(factor) * static_cast<long double>(ratio));
}

// A scaled side must be trunc of the exact factor x box / side, give or take
// the one step down that rounding can cost when that quotient is whole.
bool closeToExact(int scaled, std::uint64_t factor, std::uint64_t box, std::uint64_t side) {
    const u128 numerator = u128{factor} * box;
    const auto floor = static_cast<std::int64_t>(numerator / side);
    const bool whole = numerator % side == 0;
    return scaled == floor || (whole && scaled == floor - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto width = static_cast<std::int32_t>(input.takeUint32());
    const auto height = static_cast<std::int32_t>(input.takeUint32());
    const int boxWidth = static_cast<int>(input.takeUint16());
    const int boxHeight = static_cast<int>(input.takeUint16());
    const std::string what = described(width, height, boxWidth, boxHeight);

    const auto sized = sizePreview(width, height, boxWidth, boxHeight);
    if (width == 0 || height == 0) {
        require(!sized, "a side of 0 is the division by zero, not a size: " + what);
        return 0;
    }
    require(sized.has_value(), "every bitmap with two sides has a preview size: " + what);
    require(sized->width >= 0 && sized->width <= boxWidth && sized->height >= 0 && sized->height <= boxHeight,
            "the preview lies within the box: " + what);

    const std::uint64_t w = static_cast<std::uint64_t>(std::llabs(width));
    const std::uint64_t h = static_cast<std::uint64_t>(std::llabs(height));
    const std::uint64_t bw = static_cast<std::uint64_t>(boxWidth);
    const std::uint64_t bh = static_cast<std::uint64_t>(boxHeight);
    if (w <= bw && h <= bh) {
        require(*sized == PreviewSize{boxWidth, boxHeight, false}, "a bitmap that fits gets the whole box: " + what);
        return 0;
    }
    require(sized->stretch, "a bitmap that does not fit is stretched: " + what);

    // Width limits when the height fits or its ratio is no smaller; equal ratios count as width-limited.
    const double widthRatio = storedRatio(bw, w);
    const double heightRatio = storedRatio(bh, h);
    const bool widthLimits = heightRatio >= 1 || (widthRatio < 1 && heightRatio >= widthRatio);
    if (widthLimits) {
        require(sized->width == boxWidth && closeToExact(sized->height, h, bw, w),
                "width-limited previews span the box's width in proportion: " + what);
        if (kExtendedIsX87) {
            require(sized->height == x87Product(h, widthRatio), "the height as the x87 unit forms it: " + what);
        }
    } else {
        require(sized->height == boxHeight && closeToExact(sized->width, w, bh, h),
                "height-limited previews span the box's height in proportion: " + what);
        if (kExtendedIsX87) {
            require(sized->width == x87Product(w, heightRatio), "the width as the x87 unit forms it: " + what);
        }
    }
    return 0;
}
