// The tool's manners on the command line, as GNU tools have them: a usage
// error names the argument it could not place, on one line after the
// program's name, with the way to the help; the help fits an 80-column
// terminal and ends with the home page; the version gives the copyright and
// the licence; help and version that cannot be written fail like any other
// write.
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli_runner.h"

namespace velmic::test {
namespace {

constexpr char kTryHelp[] = "Try 'velmic-cli --help' for more information.\n";

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* firstLine;  // the error's words after "velmic-cli: "
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, NamesWhatItCouldNotPlace) {
    const UsageCase& row = GetParam();

    const CliResult result = runInProcess(row.args);

    EXPECT_EQ(result.exitCode, cli::kExitUsage);
    EXPECT_EQ(result.err, "velmic-cli: " + std::string(row.firstLine) + "\n" + kTryHelp);
    EXPECT_EQ(result.out, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrorTest,
    ::testing::Values(
        UsageCase{"unknown_option", {"--frobnicate"}, "unknown option '--frobnicate'"},
        UsageCase{"unknown_short_option", {"-z"}, "unknown option '-z'"},
        UsageCase{"unknown_option_of_a_command", {"probe", "--xml", "a.bmp"}, "unknown option '--xml'"},
        UsageCase{"unknown_option_with_a_value", {"hide", "a.bmp", "b", "-o", "c", "--level=9"},
                  "unknown option '--level'"},
        UsageCase{"first_of_two_unknown", {"probe", "--one", "--two", "a.bmp"}, "unknown option '--one'"},
        UsageCase{"unknown_command", {"frob", "a.bmp"}, "unknown command 'frob'"},
        UsageCase{"unexpected_argument", {"reveal", "a.bmp", "b.bmp", "-o", "c"}, "unexpected argument 'b.bmp'"},
        UsageCase{"control_character_shown_escaped", {"--fro\nb"}, "unknown option '--fro\\nb'"},
        UsageCase{"no_command", {}, "no command given: probe, hide, reveal, encrypt or decrypt"},
        UsageCase{"missing_output", {"hide", "a.bmp", "b"}, "--output is required"}),
    RowName());
// clang-format on

// The help of the tool and of each command, as a terminal shows it.
class HelpTest : public ::testing::TestWithParam<const char*> {};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Columns a line takes on a terminal: its UTF-8 characters.
std::size_t columns(const std::string& line) {
    std::size_t count = 0;
    for (const char ch : line) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return count;
}

TEST_P(HelpTest, FitsEightyColumnsAndEndsWithTheHomePage) {
    std::vector<std::string> args;
    if (*GetParam()) args.emplace_back(GetParam());
    args.emplace_back("--help");

    const CliResult result = runInProcess(args);

    EXPECT_EQ(result.exitCode, cli::kExitSuccess);
    EXPECT_EQ(result.err, "");
    const auto lines = linesOf(result.out);
    ASSERT_GT(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_LE(columns(line), 80u) << line;
    EXPECT_EQ(lines.back(), "Home page: <https://velmic.example.org>");
}

INSTANTIATE_TEST_SUITE_P(Commands, HelpTest, ::testing::Values("", "probe", "hide", "reveal", "encrypt", "decrypt"),
                         [](const auto& test) { return *test.param ? std::string(test.param) : std::string("tool"); });

// The copyright line is the licence's own.
std::string licenceCopyrightLine() {
    std::ifstream licence(VELMIC_LICENSE_FILE);
    for (std::string line; std::getline(licence, line);) {
        if (line.rfind("Copyright ", 0) == 0) return line;
    }
    return "<no copyright line in " VELMIC_LICENSE_FILE ">";
}

TEST(VersionTest, GivesTheVersionTheCopyrightAndTheLicence) {
    const CliResult result = runInProcess({"--version"});

    EXPECT_EQ(result.exitCode, cli::kExitSuccess);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "velmic-cli " VELMIC_PROJECT_VERSION "\n" + licenceCopyrightLine() +
                              "\n"
                              "License MIT: <https://opensource.org/licenses/MIT>.\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Help and version that never reach their reader fail as every write does.
class AnswerToAFullDeviceTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AnswerToAFullDeviceTest, FailsWithTheCause) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";

    const CliResult result = runProgram({GetParam()}, "/dev/full");

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, "velmic-cli: Can't write file -: no space left on the device\n");
}

INSTANTIATE_TEST_SUITE_P(Options, AnswerToAFullDeviceTest, ::testing::Values("--help", "--version"),
                         [](const auto& test) { return std::string(test.param + 2); });

}  // namespace
}  // namespace velmic::test
