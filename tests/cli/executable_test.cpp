// The built program itself: exit status, standard output and standard error
// as a script sees them.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bmp_fixture.h"
#include "cli_runner.h"

namespace velmic::test {
namespace {

// The two runs are separate processes that share only hidden.bmp, so all that reveal needs has to
// be in that file.
TEST(ExecutableTest, HideThenRevealThroughAPipe) {
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({120, 90}));
    const Bytes message = patternBytes(2500, 11);
    const std::string messagePath = files.write("message.bin", message);

    const CliResult hidden = runProgram({"hide", carrier, messagePath, "-o", files.path("hidden.bmp")});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    EXPECT_EQ(hidden.err, "");  // no terminal, so no progress bar
    EXPECT_TRUE(hidden.piped.empty());

    // With "-o -" the message goes to standard output, which runProgram reads back into piped
    // because no stdoutPath is given.
    const CliResult revealed = runProgram({"reveal", files.path("hidden.bmp"), "-o", "-"});
    ASSERT_EQ(revealed.exitCode, 0) << revealed.err;
    EXPECT_EQ(revealed.piped, message);
    EXPECT_EQ(revealed.err, "");
}

// One file that is not a bitmap makes the exit code 1, yet the good file before it is still
// reported. With --json the failure is itself a line on standard output.
TEST(ExecutableTest, ProbeJsonLinesAndExitCode) {
    CliFiles files;
    const std::string clean = files.write("clean.bmp", makeBmp({16, 16}));
    const std::string text = files.write("notes.txt", Bytes{'h', 'i'});

    const CliResult result = runProgram({"probe", "--json", clean, text});

    EXPECT_EQ(result.exitCode, 1);
    const std::string report(result.piped.begin(), result.piped.end());
    const auto newline = report.find('\n');
    ASSERT_NE(newline, std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(report.substr(0, newline))["state"], "clean");
    // The rest of the report is parsed as one value, so a third line would make the parse throw; a
    // closing line feed is only white space to the parser.
    EXPECT_EQ(nlohmann::json::parse(report.substr(newline + 1))["error"], "File " + text + " is not a BITMAP file!");
}

// With both streams on one pipe, each file's lines come in the order of the
// files: standard output reaches the pipe before a later line on standard
// error. Each file probed alone gives its own part.
TEST(ExecutableTest, BothStreamsOnOnePipeKeepTheirOrder) {
    CliFiles files;
    const std::string clean = files.write("clean.bmp", makeBmp({16, 16}));
    const std::string text = files.write("notes.txt", Bytes{'h', 'i'});
    const std::string cryptic = files.write("cryptic.bmp", withHiddenMessage(makeBmp({64, 64}), patternBytes(20)));
    // Each part is put together as standard output, then standard error, from two separate
    // captures.
    const auto alone = [](const std::string& name) {
        const CliResult result = runProgram({"probe", name});
        return std::string(result.piped.begin(), result.piped.end()) + result.err;
    };
    const std::string inOrder = alone(clean) + alone(text) + alone(cryptic);
    // Makes sure an error line takes part in the comparison; without one the order of the two
    // streams would not be tested.
    ASSERT_NE(alone(text).find("is not a BITMAP file!"), std::string::npos);
    EXPECT_EQ(runWithStreamsJoined({"probe", clean, text, cryptic}), inOrder);
    // Here an error comes first and last with a report between them, so neither "all output first"
    // nor "all errors first" can pass. The file named twice is reported twice.
    EXPECT_EQ(runWithStreamsJoined({"probe", text, clean, text}), alone(text) + alone(clean) + alone(text));
}

struct ProgramCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* out;  // the whole standard output
};

class ExecutableExitTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ExecutableExitTest, ExitStatusAsDocumented) {
    const ProgramCase& row = GetParam();
    const CliResult result = runProgram(row.args);
    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    EXPECT_EQ(std::string(result.piped.begin(), result.piped.end()), row.out);
    // Standard error must be empty exactly when the exit code is 0, so each failing row also has
    // to give a reason.
    EXPECT_EQ(result.err.empty(), row.exitCode == 0) << result.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ExecutableExitTest,
    ::testing::Values(ProgramCase{"version", {"--version"}, 0,
                                  "velmic-cli " VELMIC_PROJECT_VERSION "\n"
                                  "Copyright (c) 2026 the Velmic developers\n"
                                  "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                  "This is free software: you are free to change and redistribute it.\n"
                                  "There is NO WARRANTY, to the extent permitted by law.\n"},
                      ProgramCase{"no_command", {}, 2, ""},
                      ProgramCase{"unknown_option", {"probe", "--xml", "a.bmp"}, 2, ""},
                      ProgramCase{"missing_file", {"probe", "/nonexistent/velmic/a.bmp"}, 1, ""}),
    RowName());
// clang-format on

struct FullDeviceCase {
    const char* name;
    // True sends a revealed message to the full device, false the report of a probe.
    bool reveal;
    const char* reason;
};

class ExecutableFullDeviceTest : public ::testing::TestWithParam<FullDeviceCase> {};

// /dev/full can be opened like a file, but each write to it fails for lack of space. The hiding
// beforehand writes to the scratch folder and must succeed, so the failure checked below belongs
// to the second run.
TEST_P(ExecutableFullDeviceTest, OutputThatCannotBeWrittenFails) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({16, 16}));
    const std::string message = files.write("message.bin", patternBytes(40));
    ASSERT_EQ(runProgram({"hide", carrier, message, "-o", files.path("hidden.bmp")}).exitCode, 0);
    const std::vector<std::string> args = GetParam().reveal
                                              ? std::vector<std::string>{"reveal", files.path("hidden.bmp"), "-o", "-"}
                                              : std::vector<std::string>{"probe", carrier};

    // Standard output is not read back here, so the outcome shows only in the exit code and in
    // err.
    const CliResult result = runProgram(args, "/dev/full");

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, toolErrors(std::string(GetParam().reason) + "\n"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ExecutableFullDeviceTest,
                         ::testing::Values(FullDeviceCase{"message", true, "Can't write file -: no space left on the device"},
                                           FullDeviceCase{"report", false, "Can't write file -: no space left on the device"}),
                         RowName());
// clang-format on

// A file-size limit stands in for a disk that fills up: the program must
// report the failed write rather than be killed half-way by the limit's signal.
TEST(ExecutableTest, FileSizeLimitIsAWriteErrorWithNoOutputLeft) {
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({600, 400}));
    // Both inputs are written before the limit is lowered, as it applies to this process as well.
    const std::string message = files.write("message.bin", patternBytes(20000));
    const std::string output = files.path("hidden.bmp");

    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered: it may be raised again up to the hard one without
    // privileges, which lets the test restore it. The child inherits 65536 bytes as the largest
    // size of a file it writes.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const CliResult result = runProgram({"hide", carrier, message, "-o", output});
    // Restored before the results are checked, so a failed expectation cannot leave later tests
    // under the limit.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previous), 0);

    // A child killed by the signal would show here as 128 plus the signal's number, not as 1.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, toolErrors("Can't write file " + output + ": the file is too large for the file system\n"));
    // Only the inputs may remain: neither a partial hidden.bmp nor a temporary file under another
    // name.
    EXPECT_EQ(files.entries(), (std::vector<std::string>{"carrier.bmp", "message.bin"}));
}

}  // namespace
}  // namespace velmic::test
