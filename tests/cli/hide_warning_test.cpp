// "hide" warns, on one line of the error stream, before it hides into a
// picture that hiding will visibly change, and then goes on.
#include <gtest/gtest.h>

#include "bitmap_builder.h"
#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "files/system_file_system.h"

namespace velmic::test {
namespace {

// A 64 x 64 picture of 16 bits a pixel in the 5-5-5 layout.
Bytes sixteenBitPicture() {
    // A row takes 64 x 2 = 128 bytes, already a multiple of 4, so the pixels need no padding and
    // come to 8192 bytes. The 66 levels in the expected warning fit a change of the lowest bit in
    // a pixel's upper byte: in 5-5-5 that bit is worth 8 of green's 31 steps, and 8 x 255 / 31 is
    // about 66.
    BitmapLayout layout;
    layout.width = 64;
    layout.height = 64;
    layout.bitsPerPixel = 16;
    layout.pixels = patternBytes(64 * 64 * 2);
    return buildBitmap(layout);
}

// The signature, then nothing a reader of bitmaps understands.
Bytes unreadableHeaders() {
    // 4000 bytes leave room for the 40-byte message, so the hiding goes ahead and the warning says
    // "may" instead of "will".
    Bytes bytes(4000, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    return bytes;
}

// The offsets in the expected texts follow from one message bit going into each carrier byte from
// offset 454 on. With 8 bits a pixel the palette ends at 1078, so 1078 - 454 = 624 bits land in
// it. With the profile, the pixels end at 14 + 124 + 12288 = 12426 and the last usable byte is
// before 14422, which leaves 14422 - 12426 = 1996 bits.
struct WarningCase {
    const char* name;
    Bytes carrier;
    std::vector<std::string> options;
    const char* err;  // "@" is the carrier's path; unused when the hiding is refused
    // Rows that succeed leave this out; only the refused carrier sets it.
    int exitCode = cli::kExitSuccess;
};

class HideWarningTest : public ::testing::TestWithParam<WarningCase> {};

// The options of the row go after the fixed arguments, so the same command is run with and without
// --quiet. A carrier that draws no warning has an empty expected text.
TEST_P(HideWarningTest, WarnsOnceAndGoesOn) {
    const WarningCase& row = GetParam();
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", row.carrier);
    const std::string message = files.write("message.bin", patternBytes(40));
    const std::string output = files.path("hidden.bmp");
    std::vector<std::string> args{"hide", carrier, message, "-o", output};
    args.insert(args.end(), row.options.begin(), row.options.end());

    const CliResult result = runInProcess(args);

    EXPECT_EQ(result.exitCode, row.exitCode);
    if (row.exitCode == cli::kExitSuccess) {
        // The whole error stream is compared, so a second warning or any trace of a progress bar
        // fails the row; errIsTerminal is false by default.
        EXPECT_EQ(result.err, filled(row.err, carrier));
    } else {
        // The refusal's own words are tested with the other refusals.
        EXPECT_EQ(result.err.find("Warning"), std::string::npos) << result.err;
    }
    // The warning must not stop the work: the output exists after each success, warned or not, and
    // is absent after a refusal.
    EXPECT_EQ(fileExists(output), row.exitCode == cli::kExitSuccess);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, HideWarningTest,
    ::testing::Values(
        WarningCase{"rgb24", makeBmp({64, 64, 24}), {}, ""},
        WarningCase{"palette", makeBmp({64, 64, 8}), {},
                    "Warning: hiding will visibly change @. Its pixels are indexes into a palette, where the next "
                    "index can be an unrelated colour. Its pixel data starts at offset 1078, so the first 624 "
                    "message bits land in its palette.\n"},
        WarningCase{"sixteen_bits", sixteenBitPicture(), {},
                    "Warning: hiding will visibly change @. Its pixels have 16 bits, so a colour can move by up to "
                    "66 levels on a scale of 0 to 255.\n"},
        // 14 + 124 + 12288 + 2000 = 14426 bytes reach up to 454 + 8 x 1746 = 14422.
        WarningCase{"profile_after_pixels", buildBitmap(withProfileAfterPixels(squarePicture(24), 2000, 0)), {},
                    "Warning: hiding will visibly change @. Its pixel data ends at offset 12426, so up to 1996 "
                    "message bits land after it, 1996 of them in its colour profile.\n"},
        WarningCase{"unreadable_headers", unreadableHeaders(), {},
                    "Warning: hiding may visibly change @. Its bitmap headers cannot be read, so what hiding does "
                    "to it cannot be told.\n"},
        WarningCase{"quiet", makeBmp({64, 64, 8}), {"--quiet"}, ""},
        WarningCase{"quiet_short", makeBmp({64, 64, 8}), {"-q"}, ""},
        // Refused before the work begins: the refusal alone is said.
        WarningCase{"too_small", makeBmp({8, 8, 4}), {}, "", cli::kExitFailure}),
    RowName());
// clang-format on

TEST(HideWarningOrderTest, ComesBeforeTheProgressBar) {
    CliFiles files;
    // Sixteen palette entries of 4 bytes end at 14 + 40 + 64 = 118, well before offset 454, so the
    // expected warning lacks the sentence about message bits in the palette.
    const std::string carrier = files.write("carrier.bmp", makeBmp({64, 64, 4}));
    const std::string message = files.write("message.bin", patternBytes(40));
    InProcessOptions terminal;
    // Without a terminal no bar is drawn, and there would be no order to check.
    terminal.errIsTerminal = true;

    const CliResult result = runInProcess({"hide", carrier, message, "-o", files.path("hidden.bmp")}, terminal);

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    const std::string warning = "Warning: hiding will visibly change " + carrier +
                                ". Its pixels are indexes into a palette, where the next index can be an unrelated "
                                "colour.\n";
    EXPECT_EQ(result.err.substr(0, warning.size()), warning);
    // The search starts past the warning, so only a bar drawn after it counts; what lies between
    // them is left open.
    EXPECT_NE(result.err.find("Hiding [", warning.size()), std::string::npos) << result.err;
}

// The same kind of carrier draws a warning in the table above, so its absence here comes from the
// existing output. Comparing the whole stream shows that the refusal is decided before the warning
// is written.
TEST(HideWarningOutputTest, ExistingOutputIsRefusedWithoutAWarning) {
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({64, 64, 8}));
    const std::string message = files.write("message.bin", patternBytes(40));
    const std::string output = files.write("hidden.bmp", patternBytes(10));

    const CliResult result = runInProcess({"hide", carrier, message, "-o", output});

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(output + " exists (use --force to replace it)\n"));
}

}  // namespace
}  // namespace velmic::test
