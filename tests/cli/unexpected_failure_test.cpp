// Failures the codec cannot report as outcomes (memory or threads running
// out arrive as exceptions): a reason and exit code 1, never a crash, and no
// output or temporary file left behind.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <system_error>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "codec/engine.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"

namespace velmic::test {
namespace {

using fakes::FaultyFileSystem;

enum class Where {
    Open,    // opening the file for reading
    Create,  // creating the output
    Read,    // reading the file once readAfter bytes of it were read
};

std::exception_ptr outOfMemory() { return std::make_exception_ptr(std::bad_alloc()); }
std::exception_ptr noThread() {
    return std::make_exception_ptr(std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)));
}

struct ThrowCase {
    const char* name;
    bool hide;
    Where where;
    const char* file;  // "carrier", "message" or "output"
    std::int64_t readAfter;
    std::exception_ptr (*error)();
    bool terminal;
    const char* reason;
};

class UnexpectedFailureTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(UnexpectedFailureTest, ReportsTheReasonAndLeavesNoOutput) {
    const ThrowCase& row = GetParam();
    CliFiles files;
    // 100 x 100 x 3 + 54 = 30054 bytes, room for 3700; read in blocks larger than readAfter.
    const std::string clean = files.write("clean.bmp", makeBmp({100, 100}));
    const std::string message = files.write("message.bin", patternBytes(3000));
    const std::string cryptic = files.path("cryptic.bmp");
    SystemFileSystem system;
    ASSERT_TRUE(hideFile(system, {clean, message, cryptic}).succeeded());
    const std::string output = files.path("output.bin");
    const std::string carrier = row.hide ? clean : cryptic;
    const std::string struck = std::string(row.file) == "carrier"   ? carrier
                               : std::string(row.file) == "message" ? message
                                                                    : output;
    FaultyFileSystem throwing(system);
    if (row.where == Where::Create) {
        throwing.setOutputFault(struck, {-1, false, true, row.error()});
    } else {
        throwing.setInputFault(
            struck, {row.where == Where::Read ? row.readAfter : -1, -1, 0, row.where == Where::Open, row.error()});
    }
    InProcessOptions options;
    options.files = &throwing;
    options.errIsTerminal = row.terminal;
    const auto before = files.entries();

    const CliResult result = runInProcess(row.hide ? std::vector<std::string>{"hide", carrier, message, "-o", output}
                                                   : std::vector<std::string>{"reveal", carrier, "-o", output},
                                          options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(files.entries(), before);
    if (!row.terminal) {
        EXPECT_EQ(result.err, toolErrors(std::string(row.reason) + "\n"));
        return;
    }
    // The bar was drawn, then wiped, and the reason starts on a clean line.
    const auto pieces = drawnPieces(result.err);
    ASSERT_GE(pieces.size(), 3u) << result.err;
    EXPECT_EQ(pieces.front().rfind(row.hide ? "Hiding [" : "Revealing [", 0), 0u) << pieces.front();
    EXPECT_EQ(pieces[pieces.size() - 2].find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(pieces.back(), toolErrors(std::string(row.reason) + "\n"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, UnexpectedFailureTest,
    ::testing::Values(
        ThrowCase{"hide_output_no_thread", true, Where::Create, "output", 0, noThread, false,
                  "Hiding stopped: Resource temporarily unavailable"},
        ThrowCase{"hide_message_out_of_memory", true, Where::Open, "message", 0, outOfMemory, false,
                  "Hiding stopped: out of memory"},
        ThrowCase{"reveal_carrier_out_of_memory", false, Where::Open, "carrier", 0, outOfMemory, false,
                  "Revealing stopped: out of memory"},
        ThrowCase{"reveal_output_no_thread", false, Where::Create, "output", 0, noThread, false,
                  "Revealing stopped: Resource temporarily unavailable"},
        // Midway the output already exists beside its target, the writer
        // thread is running, and the bar is on the terminal.
        ThrowCase{"hide_midway", true, Where::Read, "carrier", 2000, outOfMemory, true,
                  "Hiding stopped: out of memory"},
        ThrowCase{"reveal_midway", false, Where::Read, "carrier", 2000, noThread, true,
                  "Revealing stopped: Resource temporarily unavailable"}),
    RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
