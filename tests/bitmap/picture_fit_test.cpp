/*
 * Checks fitInBox against a table of picture and box sizes, each with the rectangle expected for
 * it. Each row runs as its own test through one shared body, which compares the four numbers of
 * the result exactly. The rows cover shrinking limited by either side, pictures kept at their own
 * size, rounding, extreme sizes and empty input.
 */
#include "bitmap/picture_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "row_name.h"

namespace velmic {
namespace {

struct FitCase {
    const char* name;
    std::uint32_t width, height, boxWidth, boxHeight;
    // Written as left, top, width, height; an empty picture or box expects four zeros, without
    // centring.
    PictureFit fit;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FitCase's namespace.
void PrintTo(const FitCase& row, std::ostream* out) { *out << row.name; }

class FitInBox : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInBox, KeepsProportionsNeverEnlargesAndCentres) {
    const FitCase& row = GetParam();
    const PictureFit fit = fitInBox(row.width, row.height, row.boxWidth, row.boxHeight);
    // An odd spare pixel goes to the right or bottom: 150 x 600 becomes 69 x 275 (68.75 rounded),
    // which leaves 103 columns, so left is 51.
    EXPECT_EQ(fit.left, row.fit.left);
    EXPECT_EQ(fit.top, row.fit.top);
    EXPECT_EQ(fit.width, row.fit.width);
    EXPECT_EQ(fit.height, row.fit.height);
}

// Multiplied by 172 or 275 this exceeds 32 bits, so its rows need scaling that does not wrap
// there.
constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();

// A box of 172 x 275, the picture dialogs' pane at 96 DPI.
INSTANTIATE_TEST_SUITE_P(Pictures, FitInBox,
                         ::testing::Values(FitCase{"SquareLargerThanTheBox", 1000, 1000, 172, 275, {0, 51, 172, 172}},
                                           FitCase{"WideFourToOne", 800, 200, 172, 275, {0, 116, 172, 43}},
                                           FitCase{"TallLimitedByTheHeight", 150, 600, 172, 275, {51, 0, 69, 275}},
                                           FitCase{"TinyAtItsOwnSize", 8, 4, 172, 275, {82, 135, 8, 4}},
                                           FitCase{"ExactlyTheBox", 172, 275, 172, 275, {0, 0, 172, 275}},
                                           FitCase{"WiderThanTheBoxOnly", 200, 100, 172, 275, {0, 94, 172, 86}},
                                           FitCase{"TallerThanTheBoxOnly", 100, 300, 172, 275, {40, 0, 92, 275}},
                                           // Rounded to the nearest pixel: 172 x 3 / 1000 = 0.516.
                                           FitCase{"RoundedToTheNearestPixel", 1000, 3, 172, 275, {0, 137, 172, 1}},
                                           // A side never vanishes.
                                           FitCase{"ThinSideKeepsAPixel", 100000, 1, 172, 275, {0, 137, 172, 1}},
                                           FitCase{"LargestSizes", kLargest, kLargest, 172, 275, {0, 51, 172, 172}},
                                           FitCase{"LargestWidth", kLargest, 2, 172, 275, {0, 137, 172, 1}},
                                           FitCase{"EmptyPicture", 0, 10, 172, 275, {0, 0, 0, 0}},
                                           FitCase{"EmptyBox", 10, 10, 0, 275, {0, 0, 0, 0}}),
                         test::rowName<FitCase>);

}  // namespace
}  // namespace velmic
