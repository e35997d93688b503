// What hiding will do to a picture, told from its headers: one row per kind
// of header, with the words the user is shown.
#include "codec/carrier_assessment.h"

#include <gtest/gtest.h>

#include "bitmap_builder.h"

namespace velmic {
namespace {

using test::BitmapLayout;
using test::Bytes;
using test::squarePicture;
using test::withGap;
using test::withHeader;
using test::withPlanes;
using test::withProfileAfterPixels;
using test::withTrailing;

BitmapLayout withPixels(BitmapLayout layout, std::size_t size) {
    layout.pixels.resize(size);
    return layout;
}

struct AssessmentCase {
    const char* name;
    BitmapLayout layout;
    bool headersReadable;
    int bitsPerPixel;
    BitmapCompression compression;
    std::int64_t pixelOffset;
    std::int64_t bitsBeforePixels;
    bool visibleChange;
    const char* text;
};

class CarrierAssessmentTest : public testing::TestWithParam<AssessmentCase> {};

TEST_P(CarrierAssessmentTest, ToldFromTheHeaders) {
    const AssessmentCase& row = GetParam();
    const Bytes file = test::buildBitmap(row.layout);

    const CarrierAssessment assessment =
        assessCarrier(parseBitmapHeader(file.data(), file.size()), static_cast<std::int64_t>(file.size()));

    EXPECT_EQ(assessment.headersReadable, row.headersReadable);
    EXPECT_EQ(assessment.bitsPerPixel, row.bitsPerPixel);
    EXPECT_EQ(assessment.compression, row.compression);
    EXPECT_EQ(assessment.pixelOffset, row.pixelOffset);
    EXPECT_EQ(assessment.bitsBeforePixels, row.bitsBeforePixels);
    EXPECT_EQ(assessment.visibleChange(), row.visibleChange);
    EXPECT_EQ(visibleChangeText(assessment), row.text);
}

using C = BitmapCompression;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CarrierAssessmentTest, testing::Values(
    AssessmentCase{"rgb24", squarePicture(24), true, 24, C::None, 54, 0, false, ""},
    AssessmentCase{"rgb32", squarePicture(32), true, 32, C::None, 54, 0, false, ""},
    AssessmentCase{"bitfields32", withHeader(squarePicture(32, 3), 56, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
                   true, 32, C::Bitfields, 70, 0, false, ""},
    AssessmentCase{"palette4", squarePicture(4, 0, 16), true, 4, C::None, 118, 0, true,
                   "Its pixels are indexes into a palette, where the next index can be an unrelated colour."},
    AssessmentCase{"palette1", squarePicture(1, 0, 2), true, 1, C::None, 62, 0, true,
                   "Its pixels are indexes into a palette, where the next index can be an unrelated colour."},
    // 256 entries end at 54 + 1024: the first 1078 - 454 message bits change palette colours.
    AssessmentCase{"palette8", squarePicture(8, 0, 256), true, 8, C::None, 1078, 624, true,
                   "Its pixels are indexes into a palette, where the next index can be an unrelated colour. "
                   "Its pixel data starts at offset 1078, so the first 624 message bits land in its palette."},
    AssessmentCase{"rle8", squarePicture(8, 1, 256), true, 8, C::Rle8, 1078, 624, true,
                   "Its pixel data is compressed, so changed bytes can garble the picture. "
                   "Its pixel data starts at offset 1078, so the first 624 message bits land in its palette."},
    AssessmentCase{"rle4", squarePicture(4, 2, 16), true, 4, C::Rle4, 118, 0, true,
                   "Its pixel data is compressed, so changed bytes can garble the picture."},
    AssessmentCase{"png_stream", withHeader(squarePicture(0, 5), 108), true, 0, C::Png, 122, 0, true,
                   "Its pixel data is compressed, so changed bytes can garble the picture."},
    AssessmentCase{"jpeg_stream", withHeader(squarePicture(0, 4), 124), true, 0, C::Jpeg, 138, 0, true,
                   "Its pixel data is compressed, so changed bytes can garble the picture."},
    // 5-5-5: the lowest bit of the second byte is worth 8 of green's 31 steps, 8 x 255 / 31 levels.
    AssessmentCase{"rgb16", squarePicture(16), true, 16, C::None, 54, 0, true,
                   "Its pixels have 16 bits, so a colour can move by up to 66 levels on a scale of 0 to 255."},
    AssessmentCase{"bitfields16_565", withHeader(squarePicture(16, 3), 40, {0xF800, 0x07E0, 0x001F}),
                   true, 16, C::Bitfields, 66, 0, true,
                   "Its pixels have 16 bits, so a colour can move by up to 32 levels on a scale of 0 to 255."},
    // Blue of one bit: its flip moves it from 0 to 255.
    AssessmentCase{"bitfields16_231", withHeader(squarePicture(16, 3), 40, {0x30, 0x0E, 0x01}),
                   true, 16, C::Bitfields, 66, 0, true,
                   "Its pixels have 16 bits, so a colour can move by up to 255 levels on a scale of 0 to 255."},
    // 7-18-7: bit 24 is the top of green's 18 bits.
    AssessmentCase{"bitfields32_7187", withHeader(squarePicture(32, 3), 40, {0xFE000000, 0x01FFFF80, 0x7F}),
                   true, 32, C::Bitfields, 66, 0, true,
                   "Its colour masks do not line up with its bytes, so a colour can move by up to 128 levels on a "
                   "scale of 0 to 255."},
    // 10-10-10-2: bit 8 is the ninth of blue's ten bits.
    AssessmentCase{"bitfields32_1010102", withHeader(squarePicture(32, 3), 124,
                                                     {0x3FF00000, 0x000FFC00, 0x3FF, 0xC0000000}),
                   true, 32, C::Bitfields, 138, 0, true,
                   "Its colour masks do not line up with its bytes, so a colour can move by up to 64 levels on a "
                   "scale of 0 to 255."},
    // 8-12-8-4: bit 24 is the ninth of green's twelve bits.
    AssessmentCase{"alpha_bitfields32_81284", withHeader(squarePicture(32, 6), 56,
                                                         {0xFF00, 0x0FFF0000, 0xFF, 0xF0000000}),
                   true, 32, C::AlphaBitfields, 70, 0, true,
                   "Its colour masks do not line up with its bytes, so a colour can move by up to 16 levels on a "
                   "scale of 0 to 255."},
    // A 7-bit channel's lowest bit moves it by 2 levels, unseen; a 6-bit one's by 4.
    AssessmentCase{"bitfields32_777", withHeader(squarePicture(32, 3), 40, {0x7F0000, 0x7F00, 0x7F}),
                   true, 32, C::Bitfields, 66, 0, false, ""},
    AssessmentCase{"bitfields32_666", withHeader(squarePicture(32, 3), 40, {0x3F0000, 0x3F00, 0x3F}),
                   true, 32, C::Bitfields, 66, 0, true,
                   "Its colour masks do not line up with its bytes, so a colour can move by up to 4 levels on a "
                   "scale of 0 to 255."},
    // 4096 bytes behind rows that end at 54 + 12288, all of which the carrier reaches.
    // Bytes no header points to are read by nothing: no visible change.
    AssessmentCase{"bytes_after_pixels", withTrailing(squarePicture(24), 4096), true, 24, C::None, 54, 0, false, ""},
    // Pixels end at 138 + 12288; the profile takes 12446 to 15450, of which
    // a carrier of 15450 bytes reaches up to 454 + 8 x 1874 = 15446.
    AssessmentCase{"profile_after_pixels", withProfileAfterPixels(squarePicture(24), 3004, 20), true, 24, C::None,
                   138, 0, true,
                   "Its pixel data ends at offset 12426, so up to 3020 message bits land after it, 3000 of them in "
                   "its colour profile."},
    // Compressed data ends where the header's image size says.
    AssessmentCase{"rle8_then_bytes", withTrailing(squarePicture(8, 1, 256), 800), true, 8, C::Rle8, 1078, 624, true,
                   "Its pixel data is compressed, so changed bytes can garble the picture. "
                   "Its pixel data starts at offset 1078, so the first 624 message bits land in its palette. "
                   "Its pixel data ends at offset 17462, so up to 800 message bits land after it."},
    // A colour profile or any other bytes between the headers and the pixels.
    AssessmentCase{"profile_before_pixels", withGap(withHeader(squarePicture(24), 124), 1000),
                   true, 24, C::None, 1138, 684, true,
                   "Its pixel data starts at offset 1138, so the first 684 message bits land in the bytes "
                   "between its headers and its pixels."},
    AssessmentCase{"palette_then_gap", withGap(squarePicture(8, 0, 256), 16), true, 8, C::None, 1094, 640, true,
                   "Its pixels are indexes into a palette, where the next index can be an unrelated colour. "
                   "Its pixel data starts at offset 1094, so the first 640 message bits land in the bytes "
                   "between its headers and its pixels."},
    // A carrier of 14 + 124 + 1000 + 62 = 1200 bytes holds 93 message bytes, 744 bits.
    AssessmentCase{"small_carrier", withPixels(withGap(withHeader(squarePicture(24), 124), 1000), 62),
                   true, 24, C::None, 1138, 684, true,
                   "Its pixel data starts at offset 1138, so the first 684 message bits land in the bytes "
                   "between its headers and its pixels."},
    AssessmentCase{"tiny_carrier", withPixels(withGap(withHeader(squarePicture(24), 124), 1000), 0),
                   true, 24, C::None, 1138, 680, true,
                   "Its pixel data starts at offset 1138, so the first 680 message bits land in the bytes "
                   "between its headers and its pixels."},
    AssessmentCase{"unreadable_headers", withPlanes(squarePicture(24), 2), false, 0, C::None, 0, 0, true,
                   "Its bitmap headers cannot be read, so what hiding does to it cannot be told."}
), [](const testing::TestParamInfo<AssessmentCase>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic
