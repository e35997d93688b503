// "probe": what it says about each file, readable and as JSON lines.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "bitmap_builder.h"
#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "codec/text_template.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "typed_files.h"

namespace velmic::test {
namespace {

using nlohmann::json;

// A 16 x 16 24-bit bitmap: 54 + 16 x 48 = 822 bytes, room for (822 - 454) / 8 = 46.
Bytes bitmapHiding(std::uint32_t hiddenLength) {
    // Only the reserved field is set here: no message bits are placed among the pixels. A length
    // of 46 therefore makes the bitmap count as cryptic, while the bytes found there have no
    // recognisable type, which is why those rows expect application/octet-stream. A length of 0 is
    // what probe reports as clean.
    BmpSetup setup;
    setup.reserved = hiddenLength;
    return makeBmp(setup);
}

// An OS/2 1.x bitmap of 127 x 64, 8 bits per pixel: 26 + 768 + 64 x 128 =
// 8986 bytes. Its 16-bit sizes read as 32-bit fields would make 4194431 x 524289.
Bytes os2Bitmap() {
    BitmapLayout layout;
    // A 12-byte header after the 14-byte file header puts the palette at offset 26. It is this
    // size that tells probe to read 16-bit sizes.
    layout.headerSize = 12;
    layout.width = 127;
    layout.height = 64;
    layout.bitsPerPixel = 8;
    // Palette entries are three bytes each in this header, not four, so 256 of them take 768 bytes
    // and the pixels start at 794.
    layout.palette = distinctPalette(256);
    // Rows are padded to a multiple of four bytes, so 127 one-byte pixels take 128. The odd width
    // makes the padding count: 127 x 64 bytes would be too few.
    layout.pixels = patternBytes(128 * 64);
    return buildBitmap(layout);
}

// 9 + 6 = 15 bytes, the hidden length expected wherever this message is used. The readable report
// also takes "version 1.4" from its first line, so changing the text changes those rows.
const Bytes kPdf = bytesOf("%PDF-1.4\n%%EOF\n");

// The 16 x 16 bitmap above holding a small PDF file.
Bytes bitmapHidingPdf() { return withHiddenMessage(bitmapHiding(0), kPdf); }

// The file a row describes: its content, a named pipe, or nothing at all.
std::string placeFile(const CliFiles& files, const std::optional<Bytes>& content, bool pipe) {
    // The pipe flag wins: any content in the row is then ignored.
    if (pipe) return files.pipe("carrier.bmp");
    // Asking for the path creates nothing, so a row without content leads probe to a file that
    // does not exist. Empty content is different: it writes a file of zero bytes.
    return content ? files.write("carrier.bmp", *content) : files.path("carrier.bmp");
}

// Every line of the report parsed back as one JSON object.
std::vector<json> jsonLines(const std::string& report) {
    std::vector<json> lines;
    std::istringstream in(report);
    // json::parse throws on a line that is not complete JSON, a blank one included, so stray text
    // in the report fails the calling test here, before any comparison.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// One row of the exact-match table. The expected object must hold all the keys of the reported
// line except "file", which the test adds because the path is known only at run time.
struct JsonCase {
    const char* name;
    std::optional<Bytes> content;  // none: the file does not exist
    std::int64_t sparseSize;       // > 0: the file is stretched to this size with a hole
    json expected;                 // without "file"; "@" in "error" is the path
    bool pipe = false;             // the file is a named pipe instead
};

// The keys a line has for any file accepted as a bitmap. Callers wrap the result with assessed(),
// and with withHiddenType() when a type should be told. Width and height are signed: a top-down
// picture is expected with a negative height, and unreadable headers give -1 for both.
json bitmapJson(const char* state, std::int64_t hidden, std::int64_t width, std::int64_t height, std::int64_t size,
                std::int64_t capacity, bool plausible) {
    return {{"bitmap", true},   {"state", state}, {"hidden_length", hidden}, {"width", width},
            {"height", height}, {"size", size},   {"capacity", capacity},    {"plausible", plausible}};
}

// What hiding will do to the picture; no reason when nothing shows.
json assessed(json line, json bitsPerPixel, json compression, json pixelOffset, json reason = nullptr) {
    // The keys are added to a copy, so calls can be nested freely. Bits, compression and offset
    // are json values so that a row can pass nullptr for headers that cannot be read.
    line["bits_per_pixel"] = bitsPerPixel;
    line["compression"] = compression;
    line["pixel_offset"] = pixelOffset;
    // Derived from the reason, so an expected line cannot claim a change without giving one. With
    // no reason the key is still present, holding null.
    line["visible_change"] = !reason.is_null();
    line["visible_change_reason"] = reason;
    return line;
}

// A 24-bit picture with the usual 54-byte headers shows no change.
json rgb24(json line) { return assessed(std::move(line), 24, "none", 54); }

// Applies only to a cryptic bitmap whose claimed length fits. For a length of 47 in a carrier with
// room for 46, the line must lack these four keys altogether, and the whole-object comparison
// checks that too.
json withHiddenType(json line, const char* type, json extension) {
    line["hidden_type"] = type;
    line["hidden_extension"] = extension;
    // None of these messages is encrypted; passphrase_test.cpp probes one that is.
    line["encrypted"] = false;
    line["iterations"] = nullptr;
    return line;
}

// %1 is the pixel offset and %2 is that offset less 454, where the message starts, since each
// carrier byte takes one message bit. Pixels at 1078 give 1078 - 454 = 624 bits in the palette;
// pixels at 794 give 340.
constexpr char kPaletteReason[] =
    "Its pixels are indexes into a palette, where the next index can be an unrelated colour. Its pixel data starts "
    "at offset %1, so the first %2 message bits land in its palette.";

// A failed file has just these keys and "file". None of the bitmap keys may appear, not even as
// null.
json failureJson(const char* error) { return {{"bitmap", false}, {"error", error}}; }

class ProbeJsonTest : public ::testing::TestWithParam<JsonCase> {};

// Probes one file and compares the whole parsed object, so a key that is missing, added or renamed
// fails as surely as a wrong value. Key order does not matter.
TEST_P(ProbeJsonTest, DescribesTheFile) {
    const JsonCase& row = GetParam();
    CliFiles files;
    const std::string path = placeFile(files, row.content, row.pipe);
    // Stretching must come after the content is written. The added part reads as zeros and, where
    // the file system supports holes, takes no disk space, so a 5 GiB carrier is cheap. That size
    // does not fit in 32 bits, so the expected size and capacity hold only if both are computed in
    // 64.
    if (row.sparseSize > 0) {
        ASSERT_EQ(::truncate(path.c_str(), row.sparseSize), 0);
    }

    const CliResult result = runInProcess({"probe", "--json", path});

    const auto lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u) << result.out;
    // The row is const and belongs to the table, so the path is filled into a copy.
    json expected = row.expected;
    expected["file"] = path;
    if (expected.contains("error")) expected["error"] = filled(expected["error"], path);
    EXPECT_EQ(lines[0], expected);
    // An implausible hidden length is still a successful probe; only a file that is no bitmap, or
    // cannot be opened, fails.
    EXPECT_EQ(result.exitCode, row.expected["bitmap"] ? cli::kExitSuccess : cli::kExitFailure);
    // With --json the reason for a failure belongs in the line, so the error stream stays empty
    // even when the exit code is a failure.
    EXPECT_EQ(result.err, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeJsonTest,
    ::testing::Values(
        JsonCase{"clean", bitmapHiding(0), 0, rgb24(bitmapJson("clean", 0, 16, 16, 822, 46, true))},
        JsonCase{"cryptic", bitmapHidingPdf(), 0,
                 withHiddenType(rgb24(bitmapJson("cryptic", 15, 16, 16, 822, 46, true)), "application/pdf", "pdf")},
        JsonCase{"cryptic_full", bitmapHiding(46), 0,
                 withHiddenType(rgb24(bitmapJson("cryptic", 46, 16, 16, 822, 46, true)), "application/octet-stream",
                                nullptr)},
        // No type is told for a length the carrier cannot hold.
        JsonCase{"claims_one_too_many", bitmapHiding(47), 0,
                 rgb24(bitmapJson("cryptic", 47, 16, 16, 822, 46, false))},
        JsonCase{"claims_negative", bitmapHiding(0x80000000u), 0,
                 rgb24(bitmapJson("cryptic", -2147483648LL, 16, 16, 822, 46, false))},
        // A palette of 256 entries of three bytes: the pixels start at 26 + 768 = 794.
        JsonCase{"os2_core_header", os2Bitmap(), 0,
                 assessed(bitmapJson("clean", 0, 127, 64, 8986, 1066, true), 8, "none", 794,
                          fillIn(kPaletteReason, {"794", "340"}))},
        JsonCase{"top_down_palette", makeBmp({20, 10, 8, true}), 0,
                 assessed(bitmapJson("clean", 0, 20, -10, 1278, 103, true), 8, "none", 1078,
                          fillIn(kPaletteReason, {"1078", "624"}))},
        // Missing header bytes read as 0xFF: a bare signature claims -1 bytes,
        // and its headers tell nothing of its picture.
        JsonCase{"short", Bytes{'B', 'M', 1, 2, 3, 4}, 0,
                 assessed(bitmapJson("cryptic", -1, -1, -1, 6, 0, false), nullptr, nullptr, nullptr,
                          "Its bitmap headers cannot be read, so what hiding does to it cannot be told.")},
        // The bytes past the pixels (54 + 16 x 48 = 822) are no part of the picture.
        JsonCase{"over_4_gib", withHiddenMessage(bitmapHiding(0), kPdf), 5LL << 30,
                 withHiddenType(rgb24(bitmapJson("cryptic", 15, 16, 16, 5LL << 30, ((5LL << 30) - 454) / 8, true)),
                                "application/pdf", "pdf")},
        JsonCase{"empty", Bytes{}, 0, failureJson("File @ is not a BITMAP file!")},
        JsonCase{"wrong_second_byte", Bytes{'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0}, 0,
                 failureJson("File @ is not a BITMAP file!")},
        JsonCase{"png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 0,
                 failureJson("File @ is not a BITMAP file!")},
        JsonCase{"missing", std::nullopt, 0, failureJson("Can't open file @: no such file or folder")},
        JsonCase{"pipe", std::nullopt, 0, failureJson("Can't open file @: it is not a regular file"), true}),
    RowName());
// clang-format on

// Pictures of every kind of header, 64 x 64, with the keys that tell what
// hiding will do to them.
struct AssessmentCase {
    const char* name;
    BitmapLayout layout;
    json keys;  // the assessment's keys of the line
};

class ProbeAssessmentTest : public ::testing::TestWithParam<AssessmentCase> {};

// Compares only the keys the row lists, unlike ProbeJsonTest, so sizes and capacity are not
// checked here.
TEST_P(ProbeAssessmentTest, TellsWhatHidingWillDo) {
    const AssessmentCase& row = GetParam();
    CliFiles files;
    const std::string path = files.write("carrier.bmp", buildBitmap(row.layout));

    const CliResult result = runInProcess({"probe", "--json", path});

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    const auto lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    for (const auto& [key, value] : row.keys.items()) EXPECT_EQ(lines[0][key], value) << key;
    // These pictures carry no message, so the key must be absent rather than null.
    EXPECT_FALSE(lines[0].contains("hidden_type"));
}

// Compression takes the place of the palette reason even for indexed pixels. The sentence about
// the palette is added only when pixels start after offset 454: rle8 starts at 54 + 256 x 4 = 1078
// and gets it, rle4 starts at 54 + 16 x 4 = 118 and does not.
constexpr char kCompressedReason[] = "Its pixel data is compressed, so changed bytes can garble the picture.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeAssessmentTest,
    ::testing::Values(
        AssessmentCase{"rgb24", squarePicture(24), assessed({}, 24, "none", 54)},
        AssessmentCase{"rgb32_bitfields", withHeader(squarePicture(32, 3), 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
                       assessed({}, 32, "bitfields", 122)},
        AssessmentCase{"palette4", squarePicture(4, 0, 16),
                       assessed({}, 4, "none", 118,
                                "Its pixels are indexes into a palette, where the next index can be an unrelated "
                                "colour.")},
        AssessmentCase{"palette8", squarePicture(8, 0, 256),
                       assessed({}, 8, "none", 1078, fillIn(kPaletteReason, {"1078", "624"}))},
        AssessmentCase{"rle8", squarePicture(8, 1, 256),
                       assessed({}, 8, "rle8", 1078,
                                std::string(kCompressedReason) + " Its pixel data starts at offset 1078, so the first "
                                "624 message bits land in its palette.")},
        AssessmentCase{"rle4", squarePicture(4, 2, 16), assessed({}, 4, "rle4", 118, kCompressedReason)},
        AssessmentCase{"jpeg", withHeader(squarePicture(0, 4), 124), assessed({}, 0, "jpeg", 138, kCompressedReason)},
        AssessmentCase{"png", withHeader(squarePicture(0, 5), 108), assessed({}, 0, "png", 122, kCompressedReason)},
        AssessmentCase{"os2_huffman", withHeader(squarePicture(1, 3, 2), 64), assessed({}, 1, "other", 86,
                                kCompressedReason)},
        AssessmentCase{"rgb16", squarePicture(16),
                       assessed({}, 16, "none", 54,
                                "Its pixels have 16 bits, so a colour can move by up to 66 levels on a scale of 0 to 255.")},
        AssessmentCase{"rgb16_565", withHeader(squarePicture(16, 3), 56, {0xF800, 0x07E0, 0x001F, 0}),
                       assessed({}, 16, "bitfields", 70,
                                "Its pixels have 16 bits, so a colour can move by up to 32 levels on a scale of 0 to 255.")},
        // A colour profile of 2000 bytes between a V5 header and the pixels.
        AssessmentCase{"pixels_after_454", withGap(withHeader(squarePicture(24), 124), 2000),
                       assessed({}, 24, "none", 2138,
                                "Its pixel data starts at offset 2138, so the first 1684 message bits land in the "
                                "bytes between its headers and its pixels.")}),
    RowName());
// clang-format on

TEST(ProbeJsonFaultTest, ReadErrorIsReportedInTheLine) {
    CliFiles files;
    // The content is a good bitmap, so the failure can come only from the injected fault.
    const std::string path = files.write("carrier.bmp", bitmapHiding(0));
    SystemFileSystem system;
    fakes::FaultyFileSystem faulty(system);
    fakes::FaultyFileSystem::InputFault fault{0, -1};
    // EIO is what the expected text "input/output error" stands for.
    fault.cause = SystemError::posix(EIO);
    faulty.setInputFault(path, fault);
    InProcessOptions options;
    // Options hold only a pointer, so the faulty file system, and the real one it was built on,
    // must outlive the run.
    options.files = &faulty;

    const CliResult result = runInProcess({"probe", "--json", path}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    const auto lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    // The message says "Can't read", not "Can't open", and no bitmap keys are left in the line.
    EXPECT_EQ(lines[0],
              (json{{"file", path}, {"bitmap", false}, {"error", "Can't read file " + path + ": input/output error"}}));
}

// RFC 4648's base64, read back here independently of the tool's writer.
std::string fromBase64(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char ch : text) {
        if (ch == '=') break;
        const auto value = kAlphabet.find(ch);
        if (value == std::string::npos) return "<not base64>";
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xFF);
        }
    }
    return bytes;
}

struct NameCase {
    const char* name;
    const char* fileName;
    const char* shownName;  // "file" as JSON holds it; stray bytes become U+FFFD
    bool keptAsBytes;       // whether "file_bytes" is needed to recover the name
};

class ProbeJsonNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProbeJsonNameTest, NameIsRecoverableByteForByte) {
    const NameCase& row = GetParam();
    CliFiles files;
    const std::string path = files.write(row.fileName, bitmapHiding(0));

    const CliResult result = runInProcess({"probe", "--json", path});

    EXPECT_EQ(result.exitCode, cli::kExitSuccess);
    const auto lines = jsonLines(result.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["file"], files.path(row.shownName));
    EXPECT_EQ(lines[0]["state"], "clean");
    EXPECT_EQ(lines[0].contains("file_bytes"), row.keptAsBytes);
    if (row.keptAsBytes) {
        EXPECT_EQ(fromBase64(lines[0]["file_bytes"]), path);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeJsonNameTest,
    ::testing::Values(
        NameCase{"ascii", "photo.bmp", "photo.bmp", false},
        NameCase{"utf8", "caf\xc3\xa9 \xe7\x85\xa7\xe7\x89\x87.bmp", "caf\xc3\xa9 \xe7\x85\xa7\xe7\x89\x87.bmp", false},
        NameCase{"stray_byte", "photo\xff.bmp", "photo\xef\xbf\xbd.bmp", true},
        NameCase{"latin1", "caf\xe9.bmp", "caf\xef\xbf\xbd.bmp", true},
        NameCase{"cut_sequence", "photo\xe7\x85.bmp", "photo\xef\xbf\xbd.bmp", true},
        NameCase{"overlong_slash", "photo\xc0\xaf.bmp", "photo\xef\xbf\xbd\xef\xbf\xbd.bmp", true}),
    RowName());
// clang-format on

// A newline in a name splits neither kind of report: the readable line
// shows it escaped, and JSON escapes it as JSON does, keeping the name whole.
TEST(ProbeControlNameTest, NewlineIsEscapedInEitherReport) {
    CliFiles files;
    const std::string path = files.path("two\nlines.bmp");

    const CliResult readable = runInProcess({"probe", path});
    EXPECT_EQ(readable.err,
              toolErrors("Can't open file " + files.path("two\\nlines.bmp") + ": no such file or folder\n"));

    const CliResult lined = runInProcess({"probe", "--json", path});
    EXPECT_EQ(std::count(lined.out.begin(), lined.out.end(), '\n'), 1);
    const auto lines = jsonLines(lined.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["file"], path);
    EXPECT_EQ(lines[0]["error"], "Can't open file " + path + ": no such file or folder");
}

struct SeveralCase {
    const char* name;
    // A name may be repeated, and each mention gets its own line. "gone.bmp" is never written, so
    // it stands for a missing file.
    std::vector<std::string> files;  // names in the fixture folder
    int exitCode;
};

class ProbeSeveralTest : public ::testing::TestWithParam<SeveralCase> {};

// Rows put the bad file first, in the middle or last, so stopping at the first failure would show
// up as missing lines. One failure sets the exit code to 1, whatever the other files give.
TEST_P(ProbeSeveralTest, OneLinePerFileInOrderAndFailsIfAnyIsNoBitmap) {
    const SeveralCase& row = GetParam();
    CliFiles files;
    files.write("clean.bmp", bitmapHiding(0));
    files.write("cryptic.bmp", bitmapHiding(5));
    files.write("notes.txt", Bytes{'h', 'i'});
    std::vector<std::string> args{"probe", "--json"};
    for (const auto& name : row.files) args.push_back(files.path(name));

    const CliResult result = runInProcess(args);

    EXPECT_EQ(result.exitCode, row.exitCode);
    const auto lines = jsonLines(result.out);
    // Must be an assertion that ends the test: the loop below indexes the row's files by line
    // number.
    ASSERT_EQ(lines.size(), row.files.size()) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["file"], files.path(row.files[i]));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeSeveralTest,
    ::testing::Values(SeveralCase{"all_bitmaps", {"clean.bmp", "cryptic.bmp", "clean.bmp"}, 0},
                      SeveralCase{"text_in_the_middle", {"clean.bmp", "notes.txt", "cryptic.bmp"}, 1},
                      SeveralCase{"missing_last", {"cryptic.bmp", "gone.bmp"}, 1},
                      SeveralCase{"missing_first", {"gone.bmp", "clean.bmp"}, 1}),
    RowName());
// clang-format on

struct ReadableCase {
    // Two rows rest on small numbers. A claimed 47 bytes against a capacity of 46 is marked
    // implausible and gets no "Hidden file" line. A file of 10 bytes just reaches the end of the
    // reserved field at offsets 6 to 9, so its zero length reads as clean, while the width and
    // height beyond the end read as -1.
    const char* name;
    std::optional<Bytes> content;
    const char* out;  // "@" is the path
    const char* err;
    int exitCode;
    bool pipe = false;  // the file is a named pipe instead
};

class ProbeReadableTest : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ProbeReadableTest, SaysCleanOrCrypticOrWhyNot) {
    const ReadableCase& row = GetParam();
    CliFiles files;
    const std::string path = placeFile(files, row.content, row.pipe);

    const CliResult result = runInProcess({"probe", path});

    EXPECT_EQ(result.out, filled(row.out, path));
    EXPECT_EQ(result.err, toolErrors(filled(row.err, path)));
    EXPECT_EQ(result.exitCode, row.exitCode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ProbeReadableTest,
    ::testing::Values(
        ReadableCase{"clean", bitmapHiding(0),
                     "@: clean bitmap, 16 X 16, 822 bytes, capacity 46 bytes\n"
                     "  24 bits per pixel, uncompressed, pixel data at offset 54\n"
                     "  Hiding will not visibly change the picture.\n", "", 0},
        ReadableCase{"cryptic", bitmapHidingPdf(),
                     "@: cryptic bitmap, 16 X 16, 822 bytes, capacity 46 bytes, hidden length 15\n"
                     "  24 bits per pixel, uncompressed, pixel data at offset 54\n"
                     "  Hiding will not visibly change the picture.\n"
                     "  Hidden file: PDF document, version 1.4 (application/pdf, .pdf)\n", "", 0},
        ReadableCase{"cryptic_unknown_type", bitmapHiding(12),
                     "@: cryptic bitmap, 16 X 16, 822 bytes, capacity 46 bytes, hidden length 12\n"
                     "  24 bits per pixel, uncompressed, pixel data at offset 54\n"
                     "  Hiding will not visibly change the picture.\n"
                     "  Hidden file: data (application/octet-stream)\n", "", 0},
        ReadableCase{"implausible", bitmapHiding(47),
                     "@: cryptic bitmap, 16 X 16, 822 bytes, capacity 46 bytes, hidden length 47 (implausible)\n"
                     "  24 bits per pixel, uncompressed, pixel data at offset 54\n"
                     "  Hiding will not visibly change the picture.\n", "", 0},
        ReadableCase{"palette", makeBmp({20, 10, 8}),
                     "@: clean bitmap, 20 X 10, 1278 bytes, capacity 103 bytes\n"
                     "  8 bits per pixel, uncompressed, pixel data at offset 1078\n"
                     "  Hiding will visibly change the picture. Its pixels are indexes into a palette, where the "
                     "next index can be an unrelated colour. Its pixel data starts at offset 1078, so the first 624 "
                     "message bits land in its palette.\n", "", 0},
        ReadableCase{"unreadable_headers", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0},
                     "@: clean bitmap, -1 X -1, 10 bytes, capacity 0 bytes\n"
                     "  Hiding may visibly change the picture. Its bitmap headers cannot be read, so what hiding "
                     "does to it cannot be told.\n", "", 0},
        ReadableCase{"text", Bytes{'h', 'i'}, "", "File @ is not a BITMAP file!\n", 1},
        ReadableCase{"missing", std::nullopt, "", "Can't open file @: no such file or folder\n", 1},
        ReadableCase{"pipe", std::nullopt, "", "Can't open file @: it is not a regular file\n", 1, true}),
    RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
