// The exit codes: 0 done, 1 refused or failed (reason on the error stream),
// 2 a command line the tool does not understand. Refusals of hide and reveal
// are checked with their exact words in the transfer commands' tests.
#include <gtest/gtest.h>

#include <map>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"

namespace velmic::test {
namespace {

struct ExitCase {
    const char* name;
    std::vector<std::string> args;  // upper-case words stand for files of the fixture
    int exitCode;
    const char* outHas;  // text the report must contain, "" for an empty report
};

class ExitCodeTest : public ::testing::TestWithParam<ExitCase> {
protected:
    ExitCodeTest() {
        m_paths["CLEAN"] = m_files.write("clean.bmp", makeBmp({32, 32}));
        m_paths["MESSAGE"] = m_files.write("message.bin", patternBytes(50));
        m_paths["TEXT"] = m_files.write("notes.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
        m_paths["OUT"] = m_files.path("out.bin");
        m_paths["MISSING"] = m_files.path("missing.bmp");
    }

    std::vector<std::string> resolved(std::vector<std::string> args) const {
        for (auto& arg : args) {
            const auto path = m_paths.find(arg);
            if (path != m_paths.end()) arg = path->second;
        }
        return args;
    }

    CliFiles m_files;
    std::map<std::string, std::string> m_paths;
};

TEST_P(ExitCodeTest, EndsWithTheDocumentedCode) {
    const ExitCase& row = GetParam();
    const auto before = m_files.entries();
    const CliResult result = runInProcess(resolved(row.args));

    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    if (*row.outHas) {
        EXPECT_NE(result.out.find(row.outHas), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.out, "");
    }
    // Failures always say why; successes stay quiet on the error stream.
    EXPECT_EQ(result.err.empty(), row.exitCode == cli::kExitSuccess) << result.err;
    if (row.exitCode != cli::kExitSuccess) {
        EXPECT_EQ(m_files.entries(), before) << "a refused command left files behind";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ExitCodeTest,
    ::testing::Values(
        ExitCase{"hide", {"hide", "CLEAN", "MESSAGE", "-o", "OUT"}, 0, ""},
        ExitCase{"hide_long_options", {"hide", "CLEAN", "MESSAGE", "--output", "OUT", "--quiet", "--force"}, 0, ""},
        ExitCase{"probe_bitmap", {"probe", "CLEAN"}, 0, "clean"},
        ExitCase{"help", {"--help"}, 0, "reveal"},
        ExitCase{"command_help", {"hide", "--help"}, 0, "--force"},
        ExitCase{"probe_text", {"probe", "TEXT"}, 1, ""},
        ExitCase{"probe_missing", {"probe", "MISSING"}, 1, ""},
        ExitCase{"no_command", {}, 2, ""},
        ExitCase{"unknown_command", {"encrypt", "CLEAN"}, 2, ""},
        ExitCase{"probe_without_files", {"probe", "--json"}, 2, ""},
        ExitCase{"hide_without_output", {"hide", "CLEAN", "MESSAGE"}, 2, ""},
        ExitCase{"hide_without_message", {"hide", "CLEAN", "-o", "OUT"}, 2, ""},
        ExitCase{"output_without_name", {"reveal", "CLEAN", "-o"}, 2, ""},
        ExitCase{"reveal_extra_file", {"reveal", "CLEAN", "MESSAGE", "-o", "OUT"}, 2, ""},
        ExitCase{"unknown_option", {"reveal", "CLEAN", "-o", "OUT", "--bogus"}, 2, ""}),
    RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
