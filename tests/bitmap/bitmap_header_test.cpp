/*
 * Checks how the bitmap header parser describes a file and why it refuses one. Each table row
 * names a layout that buildBitmap turns into bytes, and a parameterised test parses those bytes
 * and compares the result with values worked out by hand. One table holds headers that must be
 * accepted, the other headers that must be refused with a particular error. The single tests after
 * them cover the raw size fields, the byte counts derived from a header and the colour profile,
 * mostly through a helper that builds and parses in one step.
 */
#include "bitmap/bitmap_header.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "bitmap_builder.h"
#include "memory_input.h"
#include "row_name.h"

namespace velmic {
namespace {

using test::BitmapLayout;
using test::buildBitmap;
using test::Bytes;
using test::cut;
using test::layout;
using test::rowName;
using test::withMasks;
using test::withPlanes;

// What a header of each kind must tell.
struct Described {
    BitmapHeaderKind kind;
    // Width and height as the file stores them, sign included; a top-down picture of 7 rows has -7
    // here and 7 in height.
    std::int32_t describedWidth;
    std::int32_t describedHeight;
    std::uint32_t width;
    std::uint32_t height;
    bool topDown;
    std::uint16_t bitsPerPixel;
    BitmapCompression compression;
    // The number as stored, kept beside the enum because several numbers fall under Other: 3 and 4
    // in an OS/2 header, 11 in an info header.
    std::uint32_t compressionValue;
    // 3 bytes in a core header, 4 in the later kinds.
    std::uint32_t paletteEntrySize;
    // The count the header gives, however absurd, or the full count for the depth when it gives
    // zero: 16 for 4 bits.
    std::uint32_t declaredPaletteEntries;
    // The entries a pixel can really use: no more than the depth can index (300 becomes 256), no
    // more than fit before the pixels (16 becomes 6), and none at 24 bits even if a palette is
    // stored.
    std::uint32_t paletteEntries;
    // All zero for palette pictures, embedded pictures and compressions the parser does not know.
    BitMasks masks;
    // Counted from the start of the file, so it includes the 14 bytes of the file header.
    std::int64_t pixelOffset;
    // Bytes from one row to the next, rounded up to a multiple of 4: 5 pixels of 24 bits take 15
    // bytes and give 16. It is 0 when the width or the depth is 0.
    std::int64_t rowStride;
};

// The expected values are filled in by position, so a new field in Described must be added at the
// same place in every row of the table.
struct HeaderCase {
    const char* name;
    Bytes file;
    Described expected;
};

// The number of entries stored and the number the header states are set apart on purpose, so that
// a row can make them disagree. A colorsUsed of 0 leaves the count to the depth.
BitmapLayout withPalette(BitmapLayout base, std::uint32_t entries, std::uint32_t colorsUsed = 0) {
    base.palette = test::distinctPalette(entries);
    base.colorsUsed = colorsUsed;
    return base;
}

// Sets where the header says the pixels start, whether that leaves a gap (454 is 400 bytes past
// the end of a 54-byte head) or falls inside the header, which must be refused.
BitmapLayout withPixelOffset(BitmapLayout base, std::uint32_t offset) {
    base.pixelOffset = offset;
    return base;
}

constexpr BitMasks kNoMasks{};
// What 16-bit pixels use when the file brings no masks: five bits a channel, with the top bit
// unused.
constexpr BitMasks kMasks555{0x7C00, 0x03E0, 0x001F, 0};
// What uncompressed 24-bit and 32-bit pixels use; the fourth byte of a 32-bit pixel is then not
// taken as alpha.
constexpr BitMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF, 0};
using Kind = BitmapHeaderKind;
using Compression = BitmapCompression;

// clang-format off
std::vector<HeaderCase> headerCases() {
    // Pixel offsets are written as sums to show where they come from: 26 + 768 is 14 bytes of file
    // header, 12 of core header and 256 entries of 3 bytes. Masks stored behind a 40-byte header
    // move the pixels from 54 to 66 with three masks and to 70 with four. From V2 on the colour
    // masks lie inside the header and add nothing to its size.
    return {
        // An OS/2 1.x picture of 127 x 64: its sizes are 16 bits, whatever follows them.
        {"core 127 x 64, 8-bit",
         buildBitmap(withPalette(layout(12, 127, 64, 8), 256)),
         {Kind::Core, 127, 64, 127, 64, false, 8, Compression::None, 0, 3, 256, 256, kNoMasks, 26 + 768, 128}},
        {"core with its largest sizes",
         buildBitmap(layout(12, 65535, 65535, 24)),
         {Kind::Core, 65535, 65535, 65535, 65535, false, 24, Compression::None, 0, 3, 0, 0, kMasks888, 26,
          (65535 * 3 + 3) / 4 * 4}},
        {"core with a short palette, told by the pixel offset",
         buildBitmap(withPalette(layout(12, 8, 2, 8), 252)),
         {Kind::Core, 8, 2, 8, 2, false, 8, Compression::None, 0, 3, 256, 252, kNoMasks, 26 + 756, 8}},
        {"OS/2 2.x of 16 bytes: default palette",
         buildBitmap(withPalette(layout(16, 5, 4, 8), 256)),
         {Kind::Os2v2, 5, 4, 5, 4, false, 8, Compression::None, 0, 4, 256, 256, kNoMasks, 30 + 1024, 8}},
        {"OS/2 2.x of 64 bytes with Huffman 1D",
         buildBitmap(withPalette(layout(64, 9, 3, 1, 3), 2, 2)),
         {Kind::Os2v2, 9, 3, 9, 3, false, 1, Compression::Other, 3, 4, 2, 2, kNoMasks, 78 + 8, 4}},
        {"OS/2 2.x of 64 bytes with RLE24",
         buildBitmap(layout(64, 9, 3, 24, 4)),
         {Kind::Os2v2, 9, 3, 9, 3, false, 24, Compression::Other, 4, 4, 0, 0, kNoMasks, 78, 28}},
        {"info, 24-bit bottom-up",
         buildBitmap(layout(40, 5, 3, 24)),
         {Kind::Info, 5, 3, 5, 3, false, 24, Compression::None, 0, 4, 0, 0, kMasks888, 54, 16}},
        {"info, 8-bit top-down",
         buildBitmap(withPalette(layout(40, 3, -7, 8), 256)),
         {Kind::Info, 3, -7, 3, 7, true, 8, Compression::None, 0, 4, 256, 256, kNoMasks, 54 + 1024, 4}},
        {"info, 2-bit",
         buildBitmap(withPalette(layout(40, 9, 2, 2), 4)),
         {Kind::Info, 9, 2, 9, 2, false, 2, Compression::None, 0, 4, 4, 4, kNoMasks, 54 + 16, 4}},
        {"info, 1-bit with one colour",
         buildBitmap(withPalette(layout(40, 9, 2, 1), 1, 1)),
         {Kind::Info, 9, 2, 9, 2, false, 1, Compression::None, 0, 4, 1, 1, kNoMasks, 54 + 4, 4}},
        {"info, oversized palette of 300",
         buildBitmap(withPalette(layout(40, 4, 4, 8), 300, 300)),
         {Kind::Info, 4, 4, 4, 4, false, 8, Compression::None, 0, 4, 300, 256, kNoMasks, 54 + 1200, 4}},
        {"info, default palette with room for 6",
         buildBitmap(withPalette(layout(40, 4, 4, 4), 6)),
         {Kind::Info, 4, 4, 4, 4, false, 4, Compression::None, 0, 4, 16, 6, kNoMasks, 54 + 24, 4}},
        {"info, absurd colour count",
         buildBitmap(withPalette(layout(40, 4, 4, 8), 16, 0x12345678)),
         {Kind::Info, 4, 4, 4, 4, false, 8, Compression::None, 0, 4, 0x12345678, 16, kNoMasks, 54 + 64, 4}},
        {"info, 24-bit with a palette",
         buildBitmap(withPalette(layout(40, 4, 4, 24), 256, 256)),
         {Kind::Info, 4, 4, 4, 4, false, 24, Compression::None, 0, 4, 256, 0, kMasks888, 54 + 1024, 12}},
        {"info, 16-bit without bit fields",
         buildBitmap(layout(40, 3, 3, 16)),
         {Kind::Info, 3, 3, 3, 3, false, 16, Compression::None, 0, 4, 0, 0, kMasks555, 54, 8}},
        {"info, 16-bit 5-6-5 bit fields behind the header",
         buildBitmap(withMasks(layout(40, 3, 3, 16, 3), {0xF800, 0x07E0, 0x001F})),
         {Kind::Info, 3, 3, 3, 3, false, 16, Compression::Bitfields, 3, 4, 0, 0, {0xF800, 0x07E0, 0x001F, 0}, 66, 8}},
        {"info, 32-bit alpha bit fields behind the header",
         buildBitmap(withMasks(layout(40, 3, 3, 32, 6), {0xFF0000, 0xFF00, 0xFF, 0xFF000000})),
         {Kind::Info, 3, 3, 3, 3, false, 32, Compression::AlphaBitfields, 6, 4, 0, 0,
          {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 70, 12}},
        {"info, RLE8",
         buildBitmap(withPalette(layout(40, 6, 2, 8, 1), 4, 4)),
         {Kind::Info, 6, 2, 6, 2, false, 8, Compression::Rle8, 1, 4, 4, 4, kNoMasks, 54 + 16, 8}},
        {"info, RLE4",
         buildBitmap(withPalette(layout(40, 6, 2, 4, 2), 16)),
         {Kind::Info, 6, 2, 6, 2, false, 4, Compression::Rle4, 2, 4, 16, 16, kNoMasks, 54 + 64, 4}},
        {"info, unknown compression kept",
         buildBitmap(layout(40, 6, 2, 32, 11)),
         {Kind::Info, 6, 2, 6, 2, false, 32, Compression::Other, 11, 4, 0, 0, kNoMasks, 54, 24}},
        {"V2: colour masks in the header",
         buildBitmap(withMasks(layout(52, 2, 2, 32, 3), {0xFF, 0xFF00, 0xFF0000})),
         {Kind::V2, 2, 2, 2, 2, false, 32, Compression::Bitfields, 3, 4, 0, 0, {0xFF, 0xFF00, 0xFF0000, 0}, 66, 8}},
        {"V3: and the alpha mask",
         buildBitmap(withMasks(layout(56, 2, 2, 16, 3), {0x0F00, 0x00F0, 0x000F, 0xF000})),
         {Kind::V3, 2, 2, 2, 2, false, 16, Compression::Bitfields, 3, 4, 0, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}, 70,
          4}},
        {"V4 without bit fields ignores its masks",
         buildBitmap(withMasks(layout(108, 2, 2, 32), {0xFF, 0xFF00, 0xFF0000, 0xFF000000})),
         {Kind::V4, 2, 2, 2, 2, false, 32, Compression::None, 0, 4, 0, 0, kMasks888, 122, 8}},
        {"V5 with bit fields",
         buildBitmap(withMasks(layout(124, 2, -2, 32, 3), {0xFF000000, 0xFF0000, 0xFF00, 0xFF})),
         {Kind::V5, 2, -2, 2, 2, true, 32, Compression::Bitfields, 3, 4, 0, 0, {0xFF000000, 0xFF0000, 0xFF00, 0xFF},
          138, 8}},
        {"V5 with an embedded JPEG",
         buildBitmap(layout(124, 127, 64, 0, 4)),
         {Kind::V5, 127, 64, 127, 64, false, 0, Compression::Jpeg, 4, 4, 0, 0, kNoMasks, 138, 0}},
        {"V5 with an embedded PNG",
         buildBitmap(layout(124, 127, 64, 0, 5)),
         {Kind::V5, 127, 64, 127, 64, false, 0, Compression::Png, 5, 4, 0, 0, kNoMasks, 138, 0}},
        {"pixels after a gap",
         buildBitmap(withPixelOffset(layout(40, 1, 1, 24), 454)),
         {Kind::Info, 1, 1, 1, 1, false, 24, Compression::None, 0, 4, 0, 0, kMasks888, 454, 4}},
        {"no pixels at all",
         buildBitmap(layout(40, 0, 5, 24)),
         {Kind::Info, 0, 5, 0, 5, false, 24, Compression::None, 0, 4, 0, 0, kMasks888, 54, 0}},
    };
}
// clang-format on

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class HeaderKinds : public testing::TestWithParam<HeaderCase> {};

// Compares field by field, so that one failing row shows each value that is wrong and not just the
// first.
TEST_P(HeaderKinds, TellWhatThePictureIs) {
    const HeaderCase& c = GetParam();
    const BitmapHeaderResult result = parseBitmapHeader(c.file.data(), c.file.size());
    // Stops here on a refusal, as the fields of a refused header say nothing about the file; the
    // message gives the error as its number.
    ASSERT_TRUE(result.ok()) << static_cast<int>(result.error);
    const BitmapHeader& h = result.header;
    const Described& e = c.expected;
    EXPECT_EQ(h.kind, e.kind);
    // The described sizes keep the stored sign, while width, height and topDown below are derived
    // from them.
    EXPECT_EQ(h.described.width, e.describedWidth);
    EXPECT_EQ(h.described.height, e.describedHeight);
    EXPECT_EQ(h.width, e.width);
    EXPECT_EQ(h.height, e.height);
    EXPECT_EQ(h.topDown, e.topDown);
    // The table has no column for planes, because any accepted header must have exactly one; the
    // refused table covers 0 and 2.
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitsPerPixel, e.bitsPerPixel);
    EXPECT_EQ(h.compression, e.compression);
    EXPECT_EQ(h.compressionValue, e.compressionValue);
    EXPECT_EQ(h.paletteEntrySize, e.paletteEntrySize);
    EXPECT_EQ(h.declaredPaletteEntries, e.declaredPaletteEntries);
    EXPECT_EQ(h.paletteEntries, e.paletteEntries);
    EXPECT_EQ(h.masks.red, e.masks.red);
    EXPECT_EQ(h.masks.green, e.masks.green);
    EXPECT_EQ(h.masks.blue, e.masks.blue);
    EXPECT_EQ(h.masks.alpha, e.masks.alpha);
    EXPECT_EQ(h.pixelOffset, e.pixelOffset);
    EXPECT_EQ(h.rowStride, e.rowStride);
}

// The last argument generates the test names, which GoogleTest requires to be unique within the
// suite.
INSTANTIATE_TEST_SUITE_P(Bitmap, HeaderKinds, testing::ValuesIn(headerCases()), rowName<HeaderCase>);

struct RefusedCase {
    const char* name;
    Bytes file;
    BitmapHeaderError error;
};

// clang-format off
std::vector<RefusedCase> refusedCases() {
    // A valid file of 4 x 4 pixels whose header part ends at byte 54; the rows below cut it at
    // points before that.
    const Bytes info24 = buildBitmap(layout(40, 4, 4, 24));
    using Error = BitmapHeaderError;
    // The cuts fall in different parts of the head: 10 is inside the 14-byte file header, 16
    // inside the header size at bytes 14 to 17, 50 before byte 54, 60 before the masks end at 66,
    // and 130 before a V5 header ends at 138. A height of -2147483648 is refused because its
    // positive counterpart does not fit in 32 signed bits.
    return {
        {"empty file", {}, Error::NotBitmap},
        {"another signature", Bytes{'B', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, Error::NotBitmap},
        {"cut inside the file header", cut(info24, 10), Error::TruncatedHeader},
        {"cut inside the header size", cut(info24, 16), Error::TruncatedHeader},
        {"cut inside the info header", cut(info24, 50), Error::TruncatedHeader},
        {"cut inside the masks behind the header",
         cut(buildBitmap(withMasks(layout(40, 3, 3, 16, 3), {0xF800, 0x07E0, 0x001F})), 60), Error::TruncatedHeader},
        {"cut inside a V5 header", cut(buildBitmap(layout(124, 3, 3, 24)), 130), Error::TruncatedHeader},
        {"header of 66 bytes", buildBitmap(layout(66, 4, 4, 24)), Error::UnknownHeaderSize},
        {"header of 13 bytes", buildBitmap(layout(13, 4, 4, 24)), Error::UnknownHeaderSize},
        {"header of 200 bytes", buildBitmap(layout(200, 4, 4, 24)), Error::UnknownHeaderSize},
        {"two planes", buildBitmap(withPlanes(layout(40, 4, 4, 24), 2)), Error::BadPlanes},
        {"core with no planes", buildBitmap(withPlanes(layout(12, 4, 4, 24), 0)), Error::BadPlanes},
        {"7 bits per pixel", buildBitmap(layout(40, 4, 4, 7)), Error::BadBitsPerPixel},
        {"30000 bits per pixel", buildBitmap(layout(40, 4, 4, 30000)), Error::BadBitsPerPixel},
        {"uncompressed with no depth", buildBitmap(layout(40, 4, 4, 0)), Error::BadBitsPerPixel},
        {"RLE8 of 4 bits", buildBitmap(layout(40, 4, 4, 4, 1)), Error::BadCompression},
        {"RLE4 of 8 bits", buildBitmap(layout(40, 4, 4, 8, 2)), Error::BadCompression},
        {"RLE stored top-down", buildBitmap(withPalette(layout(40, 4, -4, 8, 1), 2)), Error::BadCompression},
        {"bit fields of 24 bits", buildBitmap(withMasks(layout(40, 4, 4, 24, 3), {1, 2, 4})), Error::BadCompression},
        {"negative width", buildBitmap(layout(40, -4, 4, 24)), Error::BadSize},
        {"height that has no positive value",
         buildBitmap(layout(40, 4, std::numeric_limits<std::int32_t>::min(), 24)), Error::BadSize},
        {"pixels said to start inside the header", buildBitmap(withPixelOffset(layout(40, 4, 4, 24), 40)),
         Error::BadPixelOffset},
        {"pixels said to start inside the masks",
         buildBitmap(withPixelOffset(withMasks(layout(40, 3, 3, 16, 3), {0xF800, 0x07E0, 0x001F}), 60)),
         Error::BadPixelOffset},
    };
}
// clang-format on

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedHeaders : public testing::TestWithParam<RefusedCase> {};

// Only the error is compared; a refused file has no header worth checking.
TEST_P(RefusedHeaders, SayWhy) {
    const RefusedCase& c = GetParam();
    EXPECT_EQ(parseBitmapHeader(c.file.data(), c.file.size()).error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Bitmap, RefusedHeaders, testing::ValuesIn(refusedCases()), rowName<RefusedCase>);

TEST(BitmapDimensions, CoreSizesAreSixteenBits) {
    // Width 127 and height 64, then one plane and 8 bits per pixel: read
    // as 32-bit fields they would make 4194431 x 524289.
    const Bytes file = buildBitmap(layout(12, 127, 64, 8));
    // The call gets no length, so the buffer must already hold the size fields; the parser's own
    // length checks play no part here.
    const BitmapDimensions dimensions = readBitmapDimensions(file.data());
    EXPECT_EQ(dimensions.width, 127);
    EXPECT_EQ(dimensions.height, 64);
}

TEST(BitmapDimensions, OtherSizesAreSignedThirtyTwoBits) {
    // 70000 does not fit in 16 bits, where it would become 4464, and -3 shows that the sign comes
    // through instead of being turned into a row count.
    const Bytes file = buildBitmap(layout(40, 70000, -3, 24));
    const BitmapDimensions dimensions = readBitmapDimensions(file.data());
    EXPECT_EQ(dimensions.width, 70000);
    EXPECT_EQ(dimensions.height, -3);
}

TEST(ReadBitmapHeader, ReportsAReadError) {
    velmic::fakes::UnreadableInput input(100);
    // A failing read must stay distinct from TruncatedHeader, which blames the file's contents.
    EXPECT_EQ(readBitmapHeader(input).error, BitmapHeaderError::ReadError);
}

TEST(UncompressedPixelBytes, LeaveOutTheLastRowsPadding) {
    const Bytes file = buildBitmap(layout(40, 5, 3, 24));
    const BitmapHeader header = parseBitmapHeader(file.data(), file.size()).header;
    // Two full strides of 16 and a last row of 5 x 3 = 15 bytes make 47, one less than three
    // strides; a file may end there and still be complete.
    EXPECT_EQ(header.uncompressedPixelBytes(), 16 * 2 + 15);
}

BitmapHeader parsedHeader(const BitmapLayout& layout) {
    const Bytes file = buildBitmap(layout);
    const BitmapHeaderResult result = parseBitmapHeader(file.data(), file.size());
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
    // be used in a function that returns one. After a failure the test goes on with the header as
    // it is.
    EXPECT_TRUE(result.ok());
    return result.header;
}

BitmapLayout withImageSize(BitmapLayout base, std::size_t size) {
    // Growing fills with zero bytes; the content does not matter, as these tests look only at
    // sizes worked out from the header.
    base.pixels.resize(size);
    return base;
}

TEST(StoredPixelBytes, AreWholeRowsOrTheCompressedSize) {
    // Rows of 15 bytes padded to 16, whatever the header's image size says.
    EXPECT_EQ(parsedHeader(withImageSize(layout(40, 5, 3, 24), 7)).storedPixelBytes(), 16 * 3);
    // Bit fields count as uncompressed here: 5 pixels of 4 bytes make rows of 20, and the stated 7
    // bytes are ignored.
    EXPECT_EQ(
        parsedHeader(withImageSize(withMasks(layout(40, 5, 3, 32, 3), {0xFF0000, 0xFF00, 0xFF}), 7)).storedPixelBytes(),
        20 * 3);
    // A picture without columns has rows of no bytes, whatever the stated size.
    EXPECT_EQ(parsedHeader(withImageSize(layout(40, 0, 3, 24), 7)).storedPixelBytes(), 0);
    // Run-length data has no fixed row size, so the header's figure is the only source for it.
    EXPECT_EQ(parsedHeader(withImageSize(withPalette(layout(40, 5, 3, 8, 1), 256), 30)).storedPixelBytes(), 30);
    // A stated size of 0 means unknown for compressed pixels, which is reported as no value and
    // must not be confused with a picture of 0 bytes.
    EXPECT_EQ(parsedHeader(withImageSize(withPalette(layout(40, 5, 3, 8, 1), 256), 0)).storedPixelBytes(),
              std::nullopt);
}

BitmapLayout withProfile(BitmapLayout base, std::uint32_t colourSpace) {
    base.colourSpace = colourSpace;
    // Counted from the start of the info header and not of the file, hence the 14 added in the
    // expected offset below.
    base.profileData = 1000;
    base.profileSize = 300;
    return base;
}

constexpr std::uint32_t kEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kLinked = 0x4C494E4B;    // 'LINK'

// The profile counts only when a V5 header and the embedded colour space come together; the three
// counterexamples lack one or the other.
TEST(ColourProfile, IsTheOneAVersionFiveHeaderEmbeds) {
    const BitmapHeader embedded = parsedHeader(withProfile(layout(124, 5, 3, 24), kEmbedded));
    EXPECT_EQ(embedded.profileOffset, 14 + 1000);
    EXPECT_EQ(embedded.profileSize, 300u);
    // A linked profile is a file name elsewhere; a V4 header has no profile fields.
    for (const BitmapLayout& none : {withProfile(layout(124, 5, 3, 24), kLinked),
                                     withProfile(layout(108, 5, 3, 24), kEmbedded), layout(124, 5, 3, 24)}) {
        const BitmapHeader header = parsedHeader(none);
        // Both fields are zero when there is no profile, although two of the layouts had 1000 and
        // 300 set.
        EXPECT_EQ(header.profileOffset, 0);
        EXPECT_EQ(header.profileSize, 0u);
    }
}

}  // namespace
}  // namespace velmic
