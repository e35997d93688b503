// The preview reader against ImageMagick: every kind of bitmap ImageMagick
// writes is made at test time and shown at full size as ImageMagick itself
// shows it. Needs ImageMagick's convert (Debian package imagemagick, which
// `scripts/setup test` installs); without it the table is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bitmap/bitmap_preview.h"
#include "bmp_fixture.h"
#include "memory_input.h"
#include "row_name.h"

namespace velmic {
namespace {

using test::Bytes;
using test::rowName;

// How the preview's opacity compares with ImageMagick's.
enum class Alpha {
    Same,
    // ImageMagick widens a 1-bit alpha by shifting, so that a set bit gives
    // 128; the format means it as opaque, 255, which the preview gives.
    OneBitWidened,
    // ImageMagick can be asked to keep alpha in the fourth byte of 32-bit
    // pixels without bit fields, which the format leaves unused and the
    // preview reads as Windows and Qt do: every pixel opaque.
    Unused,
};

struct MagickCase {
    const char* name;
    const char* format;  // ImageMagick's name of the kind of bitmap: BMP2 (OS/2 1.x), BMP3 or BMP
    const char* options;
    const char* size;
    std::uint16_t bitsPerPixel;  // what ImageMagick is expected to write
    BitmapCompression compression;
    // Stored the other way up after ImageMagick wrote it, which ImageMagick
    // reads but does not write.
    bool topDown;
    // Levels a channel may differ by: 5- and 6-bit channels are widened to
    // 8 bits by each reader its own way.
    int tolerance;
    Alpha alpha;
};

void PrintTo(const MagickCase& c, std::ostream* out) { *out << c.name; }

constexpr auto kNone = BitmapCompression::None;
constexpr auto kRle8 = BitmapCompression::Rle8;
constexpr auto kFields = BitmapCompression::Bitfields;
// A picture with every opacity, from clear on the left to solid on the right.
constexpr const char* kAlpha = "-alpha set -channel A -fx 'i/(w-1)' +channel";

// clang-format off
const MagickCase kCases[] = {
    {"OS/2 1-bit", "BMP2", "-monochrome", "13x9", 1, kNone, false, 0, Alpha::Same},
    {"OS/2 4-bit", "BMP2", "-colors 16 -type palette -compress none", "13x9", 4, kNone, false, 0, Alpha::Same},
    {"OS/2 8-bit", "BMP2", "-colors 256 -type palette -compress none", "13x9", 8, kNone, false, 0, Alpha::Same},
    {"OS/2 24-bit", "BMP2", "-type truecolor", "13x9", 24, kNone, false, 0, Alpha::Same},
    {"V3 1-bit", "BMP3", "-monochrome", "13x9", 1, kNone, false, 0, Alpha::Same},
    {"V3 4-bit", "BMP3", "-colors 16 -type palette -compress none", "13x9", 4, kNone, false, 0, Alpha::Same},
    {"V3 8-bit", "BMP3", "-colors 256 -type palette -compress none", "13x9", 8, kNone, false, 0, Alpha::Same},
    {"V3 RLE8", "BMP3", "-colors 256 -type palette -compress RLE", "13x9", 8, kRle8, false, 0, Alpha::Same},
    {"V3 RLE8 with 16 colours", "BMP3", "-colors 16 -type palette -compress RLE", "13x9", 8, kRle8, false, 0, Alpha::Same},
    {"V3 RLE8 7 wide", "BMP3", "-colors 256 -type palette -compress RLE", "7x5", 8, kRle8, false, 0, Alpha::Same},
    {"V3 RLE8 210 wide", "BMP3", "-colors 256 -type palette -compress RLE", "210x6", 8, kRle8, false, 0, Alpha::Same},
    {"V3 24-bit", "BMP3", "-type truecolor", "13x9", 24, kNone, false, 0, Alpha::Same},
    {"V3 32-bit with alpha", "BMP3", "-alpha set -channel A -fx 'i/(w-1)' +channel -define bmp3:alpha=true", "13x9",
     32, kNone, false, 0, Alpha::Unused},
    {"V3 8-bit top-down", "BMP3", "-colors 256 -type palette -compress none", "13x9", 8, kNone, true, 0, Alpha::Same},
    {"V3 24-bit top-down", "BMP3", "-type truecolor", "13x9", 24, kNone, true, 0, Alpha::Same},
    {"V5 1-bit", "BMP", "-monochrome", "13x9", 1, kNone, false, 0, Alpha::Same},
    {"V5 4-bit", "BMP", "-colors 16 -type palette -compress none", "13x9", 4, kNone, false, 0, Alpha::Same},
    {"V5 8-bit", "BMP", "-colors 256 -type palette -compress none", "13x9", 8, kNone, false, 0, Alpha::Same},
    {"V5 RLE8", "BMP", "-colors 256 -type palette -compress RLE", "13x9", 8, kRle8, false, 0, Alpha::Same},
    {"V5 16-bit 5-6-5", "BMP", "-define bmp:subtype=RGB565", "13x9", 16, kFields, false, 1, Alpha::Same},
    {"V5 16-bit 5-5-5", "BMP", "-define bmp:subtype=RGB555", "13x9", 16, kFields, false, 1, Alpha::Same},
    {"V5 16-bit 1-5-5-5 with alpha", "BMP", "-alpha set -channel A -fx 'i>w/2' +channel -define bmp:subtype=ARGB1555",
     "13x9", 16, kFields, false, 1, Alpha::OneBitWidened},
    {"V5 24-bit", "BMP", "-type truecolor", "13x9", 24, kNone, false, 0, Alpha::Same},
    {"V5 32-bit opaque", "BMP", "-type TrueColorAlpha", "13x9", 32, kFields, false, 0, Alpha::Same},
    {"V5 32-bit with alpha", "BMP", kAlpha, "13x9", 32, kFields, false, 0, Alpha::Same},
    {"V5 32-bit top-down", "BMP", kAlpha, "13x9", 32, kFields, true, 0, Alpha::Same},
};
// clang-format on

bool haveConvert() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::int32_t field32(const Bytes& file, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t{file[at]} | std::uint32_t{file[at + 1]} << 8 |
                                     std::uint32_t{file[at + 2]} << 16 | std::uint32_t{file[at + 3]} << 24);
}

// The same uncompressed picture with its rows stored from the top: a
// negative height, and the rows in the other order.
Bytes storedTopDown(const Bytes& file) {
    const auto parsed = parseBitmapHeader(file.data(), file.size());
    EXPECT_TRUE(parsed.ok());
    const BitmapHeader& header = parsed.header;
    Bytes flipped = file;
    const std::int32_t height = -field32(file, 22);
    for (int i = 0; i < 4; ++i) flipped[22 + i] = static_cast<std::uint8_t>(std::uint32_t(height) >> (8 * i));
    const auto stride = static_cast<std::size_t>(header.rowStride);
    const auto start = static_cast<std::size_t>(header.pixelOffset);
    for (std::uint32_t row = 0; row < header.height; ++row)
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(start + row * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>(start + (header.height - 1 - row) * stride));
    return flipped;
}

class ImageMagickBitmap : public testing::TestWithParam<MagickCase> {};

TEST_P(ImageMagickBitmap, PreviewIsImageMagicksOwnRendering) {
    const MagickCase& c = GetParam();
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is missing (Debian package imagemagick, installed by "
                        "`scripts/setup test`): bitmaps made by ImageMagick are not checked";
    test::ScratchDir scratch;
    const std::string picture = scratch.file("picture.bmp");
    const std::string rendering = scratch.file("picture.rgba");
    // The built-in rose, shrunk to a few pixels: colours enough for every depth.
    const std::string make = std::string("convert rose: -resize ") + c.size + "! " + c.options + " " +
                             quoted(std::string(c.format) + ":" + picture);
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    Bytes file = test::readFileBytes(picture);
    if (c.topDown) {
        file = storedTopDown(file);
        test::writeFileBytes(picture, file);
    }
    const std::string render = "convert " + quoted(picture) + " -depth 8 " + quoted("RGBA:" + rendering);
    ASSERT_EQ(std::system(render.c_str()), 0) << render;
    const Bytes rgba = test::readFileBytes(rendering);

    fakes::MemoryInput input(file);
    const PreviewResult result = readBitmapPreview(input, 1 << 16, 1 << 16);
    ASSERT_TRUE(result.ok()) << "error " << static_cast<int>(result.error);
    EXPECT_EQ(result.header.bitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(result.header.compression, c.compression);
    EXPECT_EQ(result.header.topDown, c.topDown);
    const PreviewPixels& preview = result.preview;
    ASSERT_EQ(rgba.size(), std::size_t{preview.width} * preview.height * 4);

    int differences = 0;
    for (std::size_t i = 0; i < preview.pixels.size(); ++i) {
        const std::uint32_t pixel = preview.pixels[i];
        const int ours[] = {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF), int(pixel >> 24)};
        for (std::size_t channel = 0; channel < 4; ++channel) {
            int theirs = rgba[4 * i + channel];
            if (channel == 3 && c.alpha == Alpha::OneBitWidened && theirs != 0) theirs = 255;
            if (channel == 3 && c.alpha == Alpha::Unused) theirs = 255;
            if (std::abs(ours[channel] - theirs) > c.tolerance && ++differences <= 5)
                ADD_FAILURE() << "pixel " << i % preview.width << ", " << i / preview.width << ", channel "
                              << "RGBA"[channel] << ": ImageMagick " << theirs << ", preview " << ours[channel];
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, ImageMagickBitmap, testing::ValuesIn(kCases), rowName<MagickCase>);

}  // namespace
}  // namespace velmic
