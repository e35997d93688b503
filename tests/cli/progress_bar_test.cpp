// The progress bar: drawn only for a terminal, redrawn only on a new
// percentage, wiped before anything else is written.
#include <gtest/gtest.h>

#include <sstream>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli/progress_bar.h"
#include "cli_runner.h"

namespace velmic::test {
namespace {

// An empty string counts as blank too; a carriage return or newline does not.
bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Rows may have done beyond total or below zero; the expected percentage stays within 0 to 100.
struct PercentCase {
    std::int64_t done;
    std::int64_t total;
    int percent;
};

class PercentDoneTest : public ::testing::TestWithParam<PercentCase> {};

// Rounding down keeps 100 for finished work: one byte short of 5 GiB is still 99. In the overflow
// row, 100 x 10^17 = 10^19 exceeds the signed 64-bit limit of about 9.2 x 10^18, so multiplying
// first cannot give the expected 50.
TEST_P(PercentDoneTest, IsWholePercentRoundedDown) {
    EXPECT_EQ(cli::percentDone(GetParam().done, GetParam().total), GetParam().percent);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PercentDoneTest,
                         ::testing::Values(PercentCase{0, 1000, 0}, PercentCase{9, 1000, 0}, PercentCase{10, 1000, 1},
                                           PercentCase{999, 1000, 99}, PercentCase{1000, 1000, 100},
                                           PercentCase{0, 0, 100},  // nothing to do is all done
                                           PercentCase{1200, 1000, 100}, PercentCase{-5, 1000, 0},
                                           // 100 x done overflows 64 bits here
                                           PercentCase{100'000'000'000'000'000, 200'000'000'000'000'000, 50},
                                           PercentCase{(5LL << 30) - 1, 5LL << 30, 99}));
// clang-format on

TEST(ProgressBarTest, RedrawsOnlyWhenThePercentageChanges) {
    std::ostringstream terminal;
    cli::ProgressBar bar(terminal, "Hiding", true);
    // Ten updates in a row share a percentage (0 to 9 all give 0), so 1001 calls must draw only
    // 101 times.
    for (std::int64_t done = 0; done <= 1000; ++done) bar.update(done, 1000);
    // Repeating the last value must draw nothing more.
    bar.update(1000, 1000);

    const auto pieces = drawnPieces(terminal.str());
    ASSERT_EQ(pieces.size(), 101u);
    // Each percentage is drawn once and in order, so a piece's index is its percentage.
    for (std::size_t percent = 0; percent < pieces.size(); ++percent) {
        const std::string shown = std::to_string(percent) + "%";
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(pieces[percent].rfind("Hiding [", 0), 0u) << pieces[percent];
        EXPECT_EQ(pieces[percent].substr(pieces[percent].size() - shown.size()), shown);
    }
    // The number is padded to three places, so the line is equally long at 0% and 100% and a
    // redraw covers the one before.
    EXPECT_EQ(pieces.front(), "Hiding [..............................]   0%");
    EXPECT_EQ(pieces.back(), "Hiding [##############################] 100%");
}

TEST(ProgressBarTest, FinishWipesTheWholeLineOnce) {
    std::ostringstream terminal;
    {
        // The inner scope destroys the bar before the text is read, so anything its destructor
        // writes is counted too.
        cli::ProgressBar bar(terminal, "Revealing", true);
        bar.update(50, 100);
        bar.update(100, 100);
        bar.finish();
        bar.finish();
    }  // and not again when it goes

    const std::string text = terminal.str();
    const auto pieces = drawnPieces(text);
    // Two drawings and one wipe; a second wipe, from the repeated finish or the destructor, would
    // make a fourth.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_TRUE(blank(pieces[2]));
    // A shorter run of spaces would leave the end of the old bar on the screen.
    EXPECT_GE(pieces[2].size(), pieces[1].size());
    EXPECT_EQ(text.back(), '\r');  // whatever follows starts at the left edge
}

TEST(ProgressBarTest, DrawsNothingWhenDisabledOrNeverUpdated) {
    std::ostringstream terminal;
    {
        cli::ProgressBar disabled(terminal, "Hiding", false);
        disabled.update(10, 100);
        disabled.finish();
        // An enabled bar that was never updated has nothing on the line to wipe, so finishing it
        // must write nothing.
        cli::ProgressBar idle(terminal, "Hiding", true);
        idle.finish();
    }
    EXPECT_EQ(terminal.str(), "");
}

struct ToolProgressCase {
    const char* name;
    bool terminal;
    bool quiet;
    bool reveal;
};

class ToolProgressTest : public ::testing::TestWithParam<ToolProgressCase> {};

TEST_P(ToolProgressTest, BarOnlyOnATerminalWithoutQuiet) {
    const ToolProgressCase& row = GetParam();
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({100, 100}));
    // 3000 bytes fit: the 100 x 100 24-bit carrier has 54 + 100 x 300 = 30054 bytes, room for
    // (30054 - 454) / 8 = 3700.
    const Bytes message = patternBytes(3000);
    const std::string messagePath = files.write("message.bin", message);
    // Runs for every row, though only the reveal rows read the file it makes.
    ASSERT_EQ(runInProcess({"hide", carrier, messagePath, "-o", files.path("hidden.bmp")}).exitCode, 0);
    // With "-o -" the data itself goes to the output, where it is captured as piped, apart from
    // the text in out.
    std::vector<std::string> args = row.reveal ? std::vector<std::string>{"reveal", files.path("hidden.bmp"), "-o", "-"}
                                               : std::vector<std::string>{"hide", carrier, messagePath, "-o", "-"};
    if (row.quiet) args.push_back("--quiet");
    InProcessOptions options;
    options.errIsTerminal = row.terminal;

    const CliResult result = runInProcess(args, options);

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    if (row.reveal) {
        EXPECT_EQ(result.piped, message);  // the bar never mixes into the data
    }
    if (row.terminal && !row.quiet) {
        const auto pieces = drawnPieces(result.err);
        ASSERT_GE(pieces.size(), 2u);
        // The last piece is the wipe, so the final drawing is the one before it, and its last four
        // characters must be "100%".
        EXPECT_EQ(pieces[pieces.size() - 2].substr(pieces[pieces.size() - 2].size() - 4), "100%");
        EXPECT_TRUE(blank(pieces.back()));
        EXPECT_EQ(result.err.back(), '\r');
    } else {
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(result.out, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ToolProgressTest,
                         ::testing::Values(ToolProgressCase{"hide_terminal", true, false, false},
                                           ToolProgressCase{"reveal_terminal", true, false, true},
                                           ToolProgressCase{"hide_terminal_quiet", true, true, false},
                                           ToolProgressCase{"reveal_terminal_quiet", true, true, true},
                                           ToolProgressCase{"hide_not_terminal", false, false, false},
                                           ToolProgressCase{"reveal_not_terminal", false, false, true}),
                         RowName());
// clang-format on

TEST(ToolProgressFailureTest, ReasonStartsOnAWipedLine) {
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({100, 100}));
    const std::string message = files.write("message.bin", patternBytes(3000));
    InProcessOptions options;
    options.errIsTerminal = true;
    int polls = 0;
    options.cancelRequested = [&polls] { return ++polls > 2; };  // a Ctrl-C midway

    const CliResult result = runInProcess({"hide", carrier, message, "-o", files.path("hidden.bmp")}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    const auto pieces = drawnPieces(result.err);
    ASSERT_GE(pieces.size(), 3u) << result.err;
    EXPECT_EQ(pieces.front().rfind("Hiding [", 0), 0u);
    EXPECT_TRUE(blank(pieces[pieces.size() - 2]));
    EXPECT_EQ(pieces.back(), toolErrors("Cancelled\n"));
    EXPECT_FALSE(fileExists(files.path("hidden.bmp")));
}

}  // namespace
}  // namespace velmic::test
