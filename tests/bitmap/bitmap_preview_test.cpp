/*
 * Checks the pixels that the preview reader produces, at full size and reduced, and the reasons it
 * gives for showing none. Small pictures are written out as pixel values or run-length codes,
 * stored by the shared builder, read back through an in-memory input and compared with colours
 * listed from the top row down. The same table of pictures then feeds a test that cuts each file
 * at every length, so a row added there is tested both ways. The large pictures exist only as a
 * function from offset to byte, which lets the tests measure how much is read without storing
 * gigabytes.
 */
#include "bitmap/bitmap_preview.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "bitmap_builder.h"
#include "memory_input.h"
#include "row_name.h"
#include "virtual_input.h"

namespace velmic {
namespace {

using test::BitmapLayout;
using test::buildBitmap;
using test::Bytes;
using test::cut;
using test::layout;
using test::rowName;
using test::storeRows;
using test::withColorsUsed;
using test::withGap;
using Pixels = std::vector<std::uint32_t>;

// A box this large never limits a picture, so the preview keeps the picture's own size.
constexpr std::uint32_t kFullSize = std::numeric_limits<std::uint32_t>::max();
// Pixels the run-length codes pass over.
constexpr std::uint32_t U = 0x00000000;

// Without limits this gives the picture pixel for pixel. Sizing is left at the reader's default; a
// test that wants proportional sizing has to call the reader itself.
PreviewResult previewOf(const Bytes& file, std::uint32_t maxWidth = kFullSize, std::uint32_t maxHeight = kFullSize) {
    fakes::MemoryInput input(file);
    return readBitmapPreview(input, maxWidth, maxHeight);
}

// Expects the top byte of rgb to be clear, since it is combined by OR and not replaced.
std::uint32_t opaque(std::uint32_t rgb) { return 0xFF000000 | rgb; }

// A palette written out, and the colours that indices give through it.
const std::vector<std::uint32_t> kPalette = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x123456,
                                             0x654321, 0xABCDEF, 0xFEDCBA, 0x0F0F0F, 0xF0F0F0, 0x777777,
                                             0x00FF00, 0xFF0000, 0x0000FF, 0xFFFFFF};
// Gives opaque black for an index past the end of the palette, which is what the reader must show
// for it: with three colours, index 5 becomes 0xFF000000.
Pixels throughPalette(const std::vector<std::uint32_t>& palette, const std::vector<std::uint64_t>& indices) {
    Pixels pixels;
    for (const std::uint64_t index : indices)
        pixels.push_back(index < palette.size() ? opaque(palette[index] & 0xFFFFFF) : opaque(0));
    return pixels;
}

// A picture and what its full-size preview must hold; width and height are the positive sizes,
// even where the layout has a negative height.
struct KindCase {
    const char* name;
    Bytes file;
    std::uint32_t width;
    std::uint32_t height;
    Pixels expected;  // from the top
};

// A picture of palette indices, stored uncompressed.
KindCase indexed(const char* name, BitmapLayout base, std::vector<std::uint32_t> palette,
                 std::vector<std::uint64_t> indices) {
    // Indices are given from the top row down for both row orders; a negative height only changes
    // how they are stored, so the expected colours follow the same order as the indices.
    const auto width = static_cast<std::uint32_t>(base.width);
    const auto height = static_cast<std::uint32_t>(std::abs(base.height));
    base.palette = std::move(palette);
    base.pixels = storeRows(width, height, base.bitsPerPixel, indices, base.height < 0);
    // A palette shorter than the pixels index gives no colour past its end.
    std::vector<std::uint32_t> given = base.palette;
    // The header's count hides entries that are stored beyond it: with four colours stored and a
    // count of 2, indices 2 and 3 come out black. A count of 0 leaves all the stored entries in
    // use.
    if (base.colorsUsed != 0 && base.colorsUsed < given.size()) given.resize(base.colorsUsed);
    return {name, buildBitmap(base), width, height, throughPalette(given, indices)};
}

// A picture of packed pixels, stored uncompressed.
KindCase packed(const char* name, BitmapLayout base, std::vector<std::uint32_t> masks,
                std::vector<std::uint64_t> values, Pixels expected) {
    // The expected colours are passed in and not computed from the masks, so that the test does
    // not repeat the reader's own arithmetic.
    const auto width = static_cast<std::uint32_t>(base.width);
    const auto height = static_cast<std::uint32_t>(std::abs(base.height));
    // Empty masks mean that the file brings none and the depth's usual channels apply.
    base.masks = std::move(masks);
    base.pixels = storeRows(width, height, base.bitsPerPixel, values, base.height < 0);
    return {name, buildBitmap(base), width, height, std::move(expected)};
}

// A run-length picture: its codes from the bottom row up.
KindCase runLength(const char* name, BitmapLayout base, Bytes codes, Pixels expected) {
    const auto width = static_cast<std::uint32_t>(base.width);
    // No absolute value is taken, because run-length pictures are bottom-up only; the parser
    // refuses them with a negative height.
    const auto height = static_cast<std::uint32_t>(base.height);
    base.palette = kPalette;
    // The codes go into the file untouched. In the first case, 4 wide and 3 high, {4, 1} fills the
    // bottom row with index 1 and {0, 0} ends it; {0, 3, 2, 3, 1, 0} gives indices 2, 3, 1 and a
    // padding byte. In the top row {0, 2, 1, 0} skips one pixel, {2, 3} sets two, and {0, 1} ends
    // the bitmap, leaving the first and last pixels of that row unset.
    base.pixels = std::move(codes);
    return {name, buildBitmap(base), width, height, std::move(expected)};
}

// The count must not exceed the 16 colours of kPalette, as the range is taken without a check.
std::vector<std::uint32_t> firstColours(std::size_t count) {
    return std::vector<std::uint32_t>(kPalette.begin(), kPalette.begin() + static_cast<std::ptrdiff_t>(count));
}

// Channels of 5 and 6 bits are stretched to the full 0 to 255: a green of 1 out of 63 becomes 4,
// so the pixel 0x0020 shows as 0x000400.
const std::vector<std::uint32_t> kMasks565 = {0xF800, 0x07E0, 0x001F};
// The fourth mask is alpha; 7 out of 15 stretches to 0x77.
const std::vector<std::uint32_t> kMasks4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
const std::vector<std::uint32_t> kMasksRgba = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
// Channels wider than 8 bits are scaled down and rounded to the nearest level. In 0xBFF80004 alpha
// is 2 of 3 and gives 0xAA, red is 1023 of 1023 and gives 0xFF, green is 512 of 1023, or 127.6,
// and gives 0x80, and blue is 4 of 1023 and gives 1.
const std::vector<std::uint32_t> kMasks1010102 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};

// The cases run through the header kinds, the depths, both row orders and the run-length codes.
// Widths such as 3, 5, 9 and 33 are there so that rows end inside a byte or need padding. Each
// file must be complete and readable, because the cut test also reads the whole of it first.
std::vector<KindCase> kindCases() {
    const std::vector<std::uint32_t> palette300 = test::distinctPalette(300);
    // One pixel for each value a byte can take, filling a 16 x 16 picture; the 44 colours after
    // the 256th in the 300-entry palette cannot be reached, but they do push the pixels further
    // back.
    std::vector<std::uint64_t> every8BitIndex;
    for (std::uint64_t i = 0; i < 256; ++i) every8BitIndex.push_back(i);
    // clang-format off
    return {
        indexed("core 1-bit", layout(12, 9, 2, 1), firstColours(2),
                {1, 0, 1, 1, 0, 0, 0, 1, 1,
                 0, 1, 0, 0, 1, 1, 1, 0, 0}),
        indexed("core 4-bit", layout(12, 3, 2, 4), firstColours(16), {15, 0, 7, 8, 9, 1}),
        indexed("core 8-bit with a short palette", layout(12, 3, 2, 8), firstColours(3), {0, 1, 2, 2, 1, 5}),
        packed("core 24-bit", layout(12, 2, 2, 24), {}, {0x112233, 0x445566, 0x778899, 0xAABBCC},
               {opaque(0x112233), opaque(0x445566), opaque(0x778899), opaque(0xAABBCC)}),
        indexed("OS/2 2.x of 16 bytes, 4-bit", layout(16, 5, 2, 4), firstColours(16),
                {1, 2, 3, 4, 5,
                 10, 11, 12, 13, 14}),
        indexed("OS/2 2.x of 64 bytes, 8-bit", layout(64, 3, 1, 8), firstColours(16), {3, 14, 9}),
        indexed("info 1-bit, 33 wide", layout(40, 33, 1, 1), firstColours(2),
                {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1}),
        indexed("info 1-bit with one colour", withColorsUsed(layout(40, 4, 1, 1), 1), firstColours(1), {0, 1, 1, 0}),
        indexed("info 2-bit", layout(40, 5, 2, 2), firstColours(4),
                {0, 1, 2, 3, 2,
                 3, 3, 0, 1, 1}),
        indexed("info 4-bit top-down", layout(40, 3, -2, 4), firstColours(16), {1, 2, 3, 13, 14, 15}),
        indexed("info 8-bit top-down", layout(40, 3, -3, 8), firstColours(16), {0, 1, 2, 3, 4, 5, 6, 7, 8}),
        indexed("info 8-bit, short palette", withColorsUsed(layout(40, 4, 1, 8), 2), firstColours(4), {0, 1, 2, 3}),
        indexed("info 8-bit, oversized palette", withColorsUsed(layout(40, 16, 16, 8), 300), palette300,
                every8BitIndex),
        indexed("info 8-bit, pixels after a gap", withGap(layout(40, 2, 2, 8), 37), firstColours(4), {0, 1, 2, 3}),
        indexed("V4 8-bit", layout(108, 3, 1, 8), firstColours(4), {3, 2, 1}),
        packed("16-bit without bit fields: 5-5-5", layout(40, 4, 1, 16), {}, {0x7FFF, 0x001F, 0x0421, 0x8000},
               {opaque(0xFFFFFF), opaque(0x0000FF), opaque(0x080808), opaque(0x000000)}),
        packed("16-bit 5-6-5 bit fields", layout(40, 3, 1, 16, 3), kMasks565, {0xF800, 0x07E0, 0x0020},
               {opaque(0xFF0000), opaque(0x00FF00), opaque(0x000400)}),
        packed("V3 16-bit 4-4-4-4 with alpha", layout(56, 3, 1, 16, 3), kMasks4444, {0xF00F, 0x7F00, 0x0000},
               {0xFF0000FF, 0x77FF0000, 0x00000000}),
        packed("24-bit, 5 wide", layout(40, 5, 2, 24), {},
               {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF,
                0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F},
               {opaque(0x112233), opaque(0x445566), opaque(0x778899), opaque(0xAABBCC), opaque(0xDDEEFF),
                opaque(0x010203), opaque(0x040506), opaque(0x070809), opaque(0x0A0B0C), opaque(0x0D0E0F)}),
        packed("24-bit top-down", layout(40, 1, -2, 24), {}, {0x123456, 0x654321},
               {opaque(0x123456), opaque(0x654321)}),
        packed("32-bit without bit fields ignores the fourth byte", layout(40, 2, 1, 32), {}, {0xAB112233, 0x00445566},
               {opaque(0x112233), opaque(0x445566)}),
        packed("32-bit bit fields in another order", layout(40, 1, 1, 32, 3), {0xFF, 0xFF00, 0xFF0000}, {0x00332211},
               {opaque(0x112233)}),
        packed("32-bit alpha bit fields", layout(40, 2, 1, 32, 6), kMasksRgba, {0x80112233, 0xFF445566},
               {0x80112233, 0xFF445566}),
        packed("V2 32-bit bit fields", layout(52, 1, 1, 32, 3), {0xFF000000, 0xFF0000, 0xFF00}, {0x11223300},
               {opaque(0x112233)}),
        packed("V3 32-bit with alpha", layout(56, 1, 1, 32, 3), kMasksRgba, {0x40112233}, {0x40112233}),
        packed("V4 32-bit without bit fields ignores its masks", layout(108, 1, 1, 32), kMasksRgba, {0x80112233},
               {opaque(0x112233)}),
        packed("V5 10-10-10-2 with alpha", layout(124, 2, 1, 32, 3), kMasks1010102, {0xBFF80004, 0x00000000},
               {0xAAFF8001, 0x00000000}),
        runLength("RLE8: runs, absolute, delta, end of line and of bitmap", layout(40, 4, 3, 8, 1),
                  {4, 1, 0, 0,
                   0, 3, 2, 3, 1, 0, 0, 0,
                   0, 2, 1, 0, 2, 3, 0, 1},
                  {U, opaque(kPalette[3]), opaque(kPalette[3]), U,
                   opaque(kPalette[2]), opaque(kPalette[3]), opaque(kPalette[1]), U,
                   opaque(kPalette[1]), opaque(kPalette[1]), opaque(kPalette[1]), opaque(kPalette[1])}),
        runLength("RLE8: a delta up a row", layout(40, 3, 3, 8, 1),
                  {0, 2, 1, 1, 2, 5, 0, 0, 3, 6, 0, 1},
                  {opaque(kPalette[6]), opaque(kPalette[6]), opaque(kPalette[6]),
                   U, opaque(kPalette[5]), opaque(kPalette[5]),
                   U, U, U}),
        runLength("RLE8: the end of the bitmap leaves the rows above", layout(40, 2, 3, 8, 1),
                  {2, 9, 0, 1},
                  {U, U, U, U, opaque(kPalette[9]), opaque(kPalette[9])}),
        runLength("RLE8: no end code after the last row", layout(40, 2, 2, 8, 1),
                  {2, 1, 0, 0, 2, 2},
                  {opaque(kPalette[2]), opaque(kPalette[2]), opaque(kPalette[1]), opaque(kPalette[1])}),
        runLength("RLE4: alternating runs, absolute, delta", layout(40, 5, 2, 4, 2),
                  {5, 0x12, 0, 0,
                   0, 3, 0x34, 0x50, 0, 2, 1, 0, 1, 0x70, 0, 1},
                  {opaque(kPalette[3]), opaque(kPalette[4]), opaque(kPalette[5]), U, opaque(kPalette[7]),
                   opaque(kPalette[1]), opaque(kPalette[2]), opaque(kPalette[1]), opaque(kPalette[2]),
                   opaque(kPalette[1])}),
        // Writers that pad rows (ImageMagick among them) let runs reach past a
        // row's end: what lies beyond the width is dropped, and the codes after
        // the run are read where they are.
        runLength("RLE8: runs past the end of a row drop what lies beyond", layout(40, 2, 2, 8, 1),
                  {3, 1, 2, 5, 0, 0,
                   0, 3, 2, 3, 4, 0, 0, 1},
                  {opaque(kPalette[2]), opaque(kPalette[3]),
                   opaque(kPalette[1]), opaque(kPalette[1])}),
        runLength("RLE4: runs past the end of a row drop what lies beyond", layout(40, 3, 2, 4, 2),
                  {0, 5, 0x12, 0x34, 0x50, 0, 0, 0,
                   1, 0x44, 4, 0x23, 0, 1},
                  {opaque(kPalette[4]), opaque(kPalette[2]), opaque(kPalette[3]),
                   opaque(kPalette[1]), opaque(kPalette[2]), opaque(kPalette[3])}),
        runLength("RLE4: absolute run of five, padded to a word", layout(40, 5, 1, 4, 2),
                  {0, 5, 0x12, 0x34, 0x50, 0, 0, 1},
                  {opaque(kPalette[1]), opaque(kPalette[2]), opaque(kPalette[3]), opaque(kPalette[4]),
                   opaque(kPalette[5])}),
    };
    // clang-format on
}

// Without this GoogleTest would print the bytes of the struct when a case fails.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class FullSizePreview : public testing::TestWithParam<KindCase> {};

TEST_P(FullSizePreview, ShowsEveryPixelAsStored) {
    const KindCase& c = GetParam();
    const PreviewResult result = previewOf(c.file);
    // Both errors are printed because a bad header hides its cause in headerError.
    ASSERT_TRUE(result.ok()) << static_cast<int>(result.error) << " " << static_cast<int>(result.headerError);
    EXPECT_EQ(result.preview.width, c.width);
    EXPECT_EQ(result.preview.height, c.height);
    // Stops on a wrong size, since the loop below indexes both lists by the expected count.
    ASSERT_EQ(result.preview.pixels.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(result.preview.pixels[i], c.expected[i]) << "pixel " << i % c.width << ", " << i / c.width;
    // Pixels that the run-length codes skip are 0x00000000, so they count as translucent just as
    // pixels with a partial alpha value do.
    const bool translucent =
        std::any_of(c.expected.begin(), c.expected.end(), [](std::uint32_t pixel) { return pixel >> 24 != 0xFF; });
    EXPECT_EQ(result.preview.hasAlpha, translucent);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, FullSizePreview, testing::ValuesIn(kindCases()), rowName<KindCase>);

// A file that must give no picture, with the reason expected.
struct RefusedCase {
    const char* name;
    Bytes file;
    PreviewError error;
};

Bytes runLengthFile(std::uint32_t width, std::uint32_t height, std::uint32_t compression, Bytes codes) {
    // Only 1 selects 8 bits; any other value gives 4, so callers should pass 1 for RLE8 or 2 for
    // RLE4.
    BitmapLayout base = layout(40, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                               compression == 1 ? 8 : 4, compression);
    base.palette = kPalette;
    base.pixels = std::move(codes);
    return buildBitmap(base);
}

std::vector<RefusedCase> refusedCases() {
    // 2 x 2 pixels of 8 bytes need the 32 bytes given, so the depth and not missing data is the
    // reason for the refusal.
    BitmapLayout deep = layout(40, 2, 2, 64);
    deep.pixels = Bytes(32, 1);
    // In the 64-byte OS/2 header compression 3 is Huffman 1D, while in an info header the same
    // number means bit fields.
    BitmapLayout huffman = layout(64, 8, 1, 1, 3);
    huffman.palette = firstColours(2);
    huffman.pixels = Bytes(4, 0);
    BitmapLayout twoPlanes = layout(40, 1, 1, 24);
    twoPlanes.planes = 2;
    twoPlanes.pixels = Bytes(4, 0);
    // Two rows of 9 bytes padded to 12, after 54 bytes of head, make a file of 78. The last row
    // ends in 3 bytes of padding, so a cut of 4 is the smallest that loses part of a pixel.
    const Bytes complete = buildBitmap([] {
        BitmapLayout full = layout(40, 3, 2, 24);
        full.pixels = Bytes(24, 0x55);
        return full;
    }());
    // clang-format off
    return {
        {"pixels one byte short", cut(complete, complete.size() - 4), PreviewError::TruncatedPixels},
        {"pixels missing", cut(complete, 54), PreviewError::TruncatedPixels},
        {"palette cut short", cut(runLengthFile(2, 2, 1, {}), 60), PreviewError::TruncatedPixels},
        {"RLE8 ending before its rows", runLengthFile(2, 2, 1, {2, 1, 0, 0}), PreviewError::TruncatedPixels},
        {"RLE8 ending inside an absolute run", runLengthFile(4, 1, 1, {0, 4, 1, 2}), PreviewError::TruncatedPixels},
        {"RLE8 ending inside a delta", runLengthFile(4, 2, 1, {0, 2, 1}), PreviewError::TruncatedPixels},
        {"RLE8 absolute run ending in its padding", runLengthFile(2, 2, 1, {0, 3, 1, 1, 1}),
         PreviewError::TruncatedPixels},
        {"delta past the right edge", runLengthFile(2, 2, 1, {1, 1, 0, 2, 2, 0, 0, 1}), PreviewError::BadRunLength},
        {"delta past the top", runLengthFile(2, 2, 1, {0, 2, 0, 3, 0, 1}), PreviewError::BadRunLength},
        {"64 bits per pixel", buildBitmap(deep), PreviewError::Unsupported},
        {"Huffman 1D", buildBitmap(huffman), PreviewError::Unsupported},
        {"two planes", buildBitmap(twoPlanes), PreviewError::BadHeader},
        {"no bitmap", Bytes{'P', 'K', 3, 4}, PreviewError::BadHeader},
    };
    // clang-format on
}

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedPreview : public testing::TestWithParam<RefusedCase> {};

// The pixel list has to be empty as well, so that a caller cannot show a half-read picture by
// overlooking the error.
TEST_P(RefusedPreview, SaysWhyAndShowsNothing) {
    const RefusedCase& c = GetParam();
    const PreviewResult result = previewOf(c.file);
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.preview.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Bitmap, RefusedPreview, testing::ValuesIn(refusedCases()), rowName<RefusedCase>);

TEST(Preview, TellsWhyTheHeaderIsRefused) {
    // These 18 bytes end right after the header size of 66. The unknown size must be reported and
    // not the missing rest, as the length needed cannot be known for such a header.
    const PreviewResult result = previewOf(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 66, 0, 0, 0});
    EXPECT_EQ(result.error, PreviewError::BadHeader);
    EXPECT_EQ(result.headerError, BitmapHeaderError::UnknownHeaderSize);
}

TEST(Preview, ReportsAReadError) {
    velmic::fakes::UnreadableInput input(1000);
    // Kept apart from TruncatedPixels and BadHeader: the input failed, which says nothing about
    // the file.
    EXPECT_EQ(readBitmapPreview(input, 10, 10).error, PreviewError::ReadError);
}

TEST(Preview, LastRowMayLackItsPadding) {
    BitmapLayout base = layout(40, 1, 2, 24);
    // Values are listed from the top, but the rows are stored bottom first, so 0x010203 is the
    // last pixel in the file. Each row is 3 bytes and 1 of padding.
    base.pixels = storeRows(1, 2, 24, {0x010203, 0x040506});
    base.pixels.pop_back();  // the top row, stored last, without its padding byte
    const PreviewResult result = previewOf(buildBitmap(base));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.preview.pixels, (Pixels{opaque(0x010203), opaque(0x040506)}));
}

TEST(Preview, EmptyPictureHasNoPixels) {
    const PreviewResult result = previewOf(buildBitmap(layout(40, 0, 5, 24)));
    // A width of 0 is a valid picture with nothing to show, not an error.
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.preview.width, 0u);
    EXPECT_TRUE(result.preview.pixels.empty());
}

TEST(Preview, EmbeddedPictureIsLocatedForItsOwnReader) {
    BitmapLayout base = layout(124, 127, 64, 0, 4);
    // Seven bytes that hold no complete JPEG: the call must succeed all the same, because the
    // reader only tells where the embedded picture lies and does not decode it.
    base.pixels = Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    const PreviewResult result = previewOf(buildBitmap(base));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.embedded.format, BitmapCompression::Jpeg);
    // The file header of 14 bytes and the V5 header of 124.
    EXPECT_EQ(result.embedded.offset, 138);
    EXPECT_EQ(result.embedded.size, 7);
    EXPECT_TRUE(result.preview.pixels.empty());
}

// 8 x 4 pixels of two colours in turn, which average to 0x305070.
Bytes checkeredPicture() {
    // The colours alternate along rows and columns, so any 2 x 2 block holds two of each. Channel
    // by channel the mean is exact: 0x20 and 0x40 give 0x30, 0x40 and 0x60 give 0x50, 0x60 and
    // 0x80 give 0x70.
    std::vector<std::uint64_t> values;
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) values.push_back((x + y) % 2 == 0 ? 0x204060 : 0x406080);
    BitmapLayout base = layout(40, 8, 4, 24);
    base.pixels = storeRows(8, 4, 24, values);
    return buildBitmap(base);
}

// The picture previewed at 4 x 2.
TEST(Preview, SmallerPreviewAveragesThePixelsItCovers) {
    // Half the size both ways, so each preview pixel covers a 2 x 2 block and all eight come out
    // the same.
    const PreviewResult result = previewOf(checkeredPicture(), 4, 2);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.preview.width, 4u);
    EXPECT_EQ(result.preview.height, 2u);
    EXPECT_EQ(result.preview.pixels, Pixels(8, opaque(0x305070)));
}

// Sized to keep its proportions, the same picture in a 4 x 4 box is 4 x 2
// as well, and at its own size in a box larger than it.
TEST(Preview, ProportionalPreviewFitsTheBoxWithThePicturesShape) {
    const Bytes file = checkeredPicture();
    struct Row {
        std::uint32_t boxWidth, boxHeight, width, height;
    };
    // In the 4 x 4 and 4 x 100 boxes the width is the limit, in the 100 x 2 box the height; all
    // three halve the picture. The last box is larger than the picture, which must not be enlarged
    // to fill it.
    for (const Row& row : {Row{4, 4, 4, 2}, Row{4, 100, 4, 2}, Row{100, 2, 4, 2}, Row{100, 100, 8, 4}}) {
        fakes::MemoryInput input(file);
        const PreviewResult result = readBitmapPreview(input, row.boxWidth, row.boxHeight, PreviewSizing::Proportions);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.preview.width, row.width) << row.boxWidth << " x " << row.boxHeight;
        EXPECT_EQ(result.preview.height, row.height) << row.boxWidth << " x " << row.boxHeight;
        EXPECT_EQ(result.preview.pixels.size(), std::size_t{row.width} * row.height);
        // At its own size the picture still alternates between two colours, so the average applies
        // only to the reduced ones.
        if (row.width == 4) {
            EXPECT_EQ(result.preview.pixels, Pixels(8, opaque(0x305070)));
        }
    }
}

// Transparent pixels give the span no colour, only less opacity.
TEST(Preview, AveragesColourByOpacity) {
    BitmapLayout base = layout(40, 2, 1, 32, 6);
    base.masks = kMasksRgba;
    // One opaque pixel and one fully transparent white one. A plain mean would lift red from 0x20
    // to about 0x90; weighted by alpha the white adds nothing.
    base.pixels = storeRows(2, 1, 32, {0xFF204060, 0x00FFFFFF});
    const PreviewResult result = previewOf(buildBitmap(base), 1, 1);
    ASSERT_TRUE(result.ok());
    // The colour is that of the opaque pixel alone, and the alpha is the mean of 255 and 0, 127.5,
    // rounded up to 0x80.
    EXPECT_EQ(result.preview.pixels, Pixels{0x80204060});
}

TEST(Preview, UnevenSpansCoverEveryColumn) {
    BitmapLayout base = layout(40, 5, 1, 8);
    base.palette = {0x000000, 0x0000F0};
    // The colour changes exactly where the first span has to end, 5 / 2 = 2, so a first span one
    // column too long would show a mixed colour.
    base.pixels = storeRows(5, 1, 8, {1, 1, 0, 0, 0});
    const PreviewResult result = previewOf(buildBitmap(base), 2, 1);
    ASSERT_TRUE(result.ok());
    // Columns 0..1 and 2..4.
    EXPECT_EQ(result.preview.pixels, (Pixels{opaque(0x0000F0), opaque(0x000000)}));
}

TEST(Preview, RunLengthPreviewAveragesToo) {
    // Two rows of four: the bottom all index 1, the top all index 2.
    const Bytes file = runLengthFile(4, 2, 1, {4, 1, 0, 0, 4, 2, 0, 1});
    // Each preview pixel covers two columns and both rows, so run-length rows have to be gathered
    // across rows before they are averaged.
    const PreviewResult result = previewOf(file, 2, 1);
    ASSERT_TRUE(result.ok());
    const std::uint32_t mixed = opaque(0x586878);  // halfway from 0x405060 to 0x708090
    EXPECT_EQ(result.preview.pixels, (Pixels{mixed, mixed}));
}

// Whatever point a file is cut at, the preview is refused, or the file
// held every byte it needed and the preview is the whole file's.
void expectCutsNeverShowMissingBytes(const Bytes& file) {
    const PreviewResult whole = previewOf(file);
    // Ends only this helper when it fails; the calling test goes on with its next case.
    ASSERT_TRUE(whole.ok());
    // Tries each length from the empty file up to one byte short of the whole.
    for (std::size_t size = 0; size < file.size(); ++size) {
        const PreviewResult result = previewOf(cut(file, size));
        // A cut file can rightly succeed when it lacks only bytes that no pixel needs, such as the
        // padding of the last row; then it must match the whole picture exactly.
        if (result.ok()) {
            EXPECT_EQ(result.preview.pixels, whole.preview.pixels) << "cut at " << size;
        } else {
            EXPECT_TRUE(result.preview.pixels.empty()) << "cut at " << size;
        }
    }
}

TEST(Preview, CutFilesNeverShowBytesTheyLack) {
    for (const KindCase& c : kindCases()) {
        // Adds the case's name to failures inside the helper, which otherwise tell only the length
        // of the cut.
        SCOPED_TRACE(c.name);
        expectCutsNeverShowMissingBytes(c.file);
    }
}

// A bottom-up picture of 16384 x 21846 pixels of 24 bits, 1 GiB, each row
// one grey: the level of its distance from the top.
std::uint8_t greyOfStoredRow(std::int64_t offset, std::int64_t pixelOffset, std::int64_t stride, std::int64_t height) {
    // Needs an offset at or past pixelOffset. Rows are stored bottom first, so this counts from
    // the bottom of the picture.
    const std::int64_t storedRow = (offset - pixelOffset) / stride;
    // Turns the count round to start at the top and maps it to 0 to 255. With 21846 rows the first
    // stored row is the bottom one: 21845 * 256 / 21846 gives 255, and the top row gives 0.
    return static_cast<std::uint8_t>((height - 1 - storedRow) * 256 / height);
}

struct LargePicture {
    std::uint32_t width;
    std::uint32_t height;
};

void PrintTo(const LargePicture& p, std::ostream* out) { *out << p.width << " x " << p.height; }

class LargePreview : public testing::TestWithParam<LargePicture> {};

// Shows that a huge file is sampled and not read through, and that row offsets stay right beyond 4
// GiB.
TEST_P(LargePreview, ReadsOnlyTheSampledRowsAtTheirOffsets) {
    // Named, not bound: a lambda below keeps height, which C++17 does not let it do with a binding.
    const std::uint32_t width = GetParam().width;
    const std::uint32_t height = GetParam().height;
    BitmapLayout base = layout(40, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 24);
    // No pixels are set in the layout, so this is only the head of the file; the pixel bytes come
    // from the function given to the input.
    const Bytes head = buildBitmap(base);
    // Worked out in 64 bits: 4096 x 400000 pixels take 12288 * 400000 = 4915200000 bytes, more
    // than 32 bits can hold.
    const std::int64_t stride = (std::int64_t{width} * 3 + 3) / 4 * 4;
    const std::int64_t length = 54 + stride * height;
    test::VirtualInput input(head, length,
                             [=](std::int64_t offset) { return greyOfStoredRow(offset, 54, stride, height); });

    const PreviewResult result = readBitmapPreview(input, 257, 257);
    ASSERT_TRUE(result.ok());
    // 257 divides none of the three heights, so the bands of rows differ in length and rounding
    // errors at their edges can show.
    const std::uint32_t previewHeight = std::min<std::uint32_t>(257, height);
    // Every preview row is a grey of the band of rows it stands for.
    for (std::uint32_t row = 0; row < previewHeight; ++row) {
        // The band runs from first to last inclusive. For preview row 1 of 21846 rows these are
        // 21846 / 257 = 85 and 43692 / 257 - 1 = 169.
        const std::uint64_t first = std::uint64_t{row} * height / previewHeight;
        const std::uint64_t last = std::uint64_t{row + 1} * height / previewHeight - 1;
        // The first pixel of a row is enough, as the rows are uniform.
        const std::uint32_t pixel = result.preview.pixels[std::size_t{row} * result.preview.width];
        const std::uint32_t grey = pixel & 0xFF;
        // All three channels must be equal and the pixel opaque; anything else would mean bytes
        // from different rows were mixed within one pixel.
        EXPECT_EQ(pixel, opaque(grey * 0x010101)) << "row " << row;
        // The reader may choose which rows of the band to sample, so the grey is only bounded by
        // those of the band's ends: 0 and 1 for rows 85 to 169 of 21846.
        EXPECT_GE(grey, first * 256 / height) << "row " << row;
        EXPECT_LE(grey, last * 256 / height) << "row " << row;
    }
    // No more than the headers and the rows sampled are read.
    const std::int64_t rowBytes = std::int64_t{width} * 3;
    // The bound grows with the height of the preview and not with that of the picture; row padding
    // is left out of it, and 1024 bytes are allowed on top of the largest header.
    EXPECT_LE(input.bytesRead(), std::int64_t{kMaxBitmapHeaderBytes} + 1024 +
                                     std::int64_t{previewHeight} * kSampledRowsPerPreviewRow * rowBytes);
}

// The sizes cover many rows per preview row, offsets past 32 bits, and a picture so low that a
// band holds only one or two rows. No name generator is given, so the tests are numbered and
// PrintTo shows the size.
INSTANTIATE_TEST_SUITE_P(Bitmap, LargePreview,
                         testing::Values(LargePicture{16384, 21846},  // 1 GiB
                                         LargePicture{4096, 400000},  // 4.6 GiB
                                         LargePicture{300, 500}));

}  // namespace
}  // namespace velmic
