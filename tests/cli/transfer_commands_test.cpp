// "hide" and "reveal": byte-exact results, refusals that leave no trace,
// the guard against overwriting and output to standard output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "bmp_fixture.h"
#include "cli/run_cli.h"
#include "cli_runner.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "codec/outcome.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

// A carrier shape and a message size that fits in it. The size is at least 1, because a picture
// hiding an empty message is refused by reveal as holding none.
struct RoundTripCase {
    const char* name;
    BmpSetup carrier;
    std::size_t messageSize;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Hides and reveals through the command line and holds the results against two references: the
// picture the codec makes when called directly, and the message itself. The reveal is done twice,
// to a file and to standard output.
TEST_P(RoundTripTest, HideThenRevealGivesTheMessageBack) {
    const RoundTripCase& row = GetParam();
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp(row.carrier));
    const Bytes message = patternBytes(row.messageSize, 3);
    const std::string messagePath = files.write("message.bin", message);
    SystemFileSystem system;
    // The reference picture, made from the same two files without the command line. It is asserted
    // because the comparison further down means nothing without it.
    ASSERT_TRUE(hideFile(system, {carrier, messagePath, files.path("by-codec.bmp")}).succeeded());

    const CliResult hidden = runInProcess({"hide", carrier, messagePath, "-o", files.path("hidden.bmp")});
    ASSERT_EQ(hidden.exitCode, cli::kExitSuccess) << hidden.err;
    EXPECT_EQ(hidden.out, "");
    // A palette picture is warned about, on one line; the warning's words are tested on their own.
    const std::string warning = "Warning: hiding will visibly change " + carrier + ". ";
    // In this table only palette_bitmap, with 8 bits per pixel, takes this branch; the other rows
    // must hide without a word.
    if (row.carrier.bitsPerPixel <= 8) {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the error text begins with the warning.
        EXPECT_EQ(hidden.err.rfind(warning, 0), 0u) << hidden.err;
        EXPECT_EQ(std::count(hidden.err.begin(), hidden.err.end(), '\n'), 1) << hidden.err;
    } else {
        EXPECT_EQ(hidden.err, "");
    }
    // Equal bytes show that the command adds nothing of its own to what the codec writes.
    EXPECT_EQ(readFileBytes(files.path("hidden.bmp")), readFileBytes(files.path("by-codec.bmp")));

    const CliResult revealed = runInProcess({"reveal", files.path("hidden.bmp"), "-o", files.path("revealed.bin")});
    ASSERT_EQ(revealed.exitCode, cli::kExitSuccess) << revealed.err;
    // The two texts are joined so that one comparison shows both are empty.
    EXPECT_EQ(revealed.out + revealed.err, "");
    EXPECT_EQ(readFileBytes(files.path("revealed.bin")), message);

    // A lone dash as the output name means standard output, so the message is expected in piped
    // and not in a file.
    const CliResult piped = runInProcess({"reveal", files.path("hidden.bmp"), "-o", "-"});
    ASSERT_EQ(piped.exitCode, cli::kExitSuccess) << piped.err;
    EXPECT_EQ(piped.piped, message);
    EXPECT_EQ(piped.out + piped.err, "");
    EXPECT_FALSE(fileExists(files.path("-")));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RoundTripTest,
    ::testing::Values(RoundTripCase{"one_byte", {16, 16}, 1},
                      RoundTripCase{"exactly_full", {16, 16}, 46},  // 822 = 8 x 46 + 454, no tail
                      RoundTripCase{"palette_bitmap", {64, 40, 8}, 300},
                      RoundTripCase{"several_blocks", {300, 300}, 30000}),
    RowName());
// clang-format on

TEST(HideToStandardOutputTest, WritesTheSamePictureAsAFile) {
    // The same inputs are hidden twice, and the file from the first run is the reference for the
    // bytes piped by the second.
    CliFiles files;
    const std::string carrier = files.write("carrier.bmp", makeBmp({40, 40}));
    const std::string message = files.write("message.bin", patternBytes(100));

    const CliResult toFile = runInProcess({"hide", carrier, message, "-o", files.path("hidden.bmp")});
    const CliResult piped = runInProcess({"hide", carrier, message, "-o", "-"});

    ASSERT_EQ(toFile.exitCode, cli::kExitSuccess);
    ASSERT_EQ(piped.exitCode, cli::kExitSuccess) << piped.err;
    EXPECT_EQ(piped.piped, readFileBytes(files.path("hidden.bmp")));
}

// Files of the refusal fixture, named by the words of the table.
struct RefusalFiles {
    // Members are initialised in the order they are declared. This one has to come first because
    // the paths below are made through it, and clean, fits and empty must stay above cryptic and
    // emptyHidden, which are built from them.
    CliFiles files;
    std::string clean = files.write("clean.bmp", makeBmp({16, 16}));  // room for 46 bytes
    std::string fits = files.write("fits.bin", patternBytes(46));
    // One byte more than clean.bmp can hold, for the refusal just past the limit.
    std::string tooLarge = files.write("too-large.bin", patternBytes(47));
    std::string empty = files.write("empty.bin", {});
    std::string text = files.write("notes.txt", Bytes(1000, 'x'));  // big enough to hold fits.bin
    // Twice the size of notes.txt, so a capacity check made before the bitmap check would give a
    // different reason.
    std::string large = files.write("large.bin", patternBytes(2000));
    std::string existing = files.write("existing.bin", patternBytes(9, 99));
    // Only a path: nothing is written here, so opening it has to fail. The output path below is
    // likewise left free.
    std::string missing = files.path("missing.bin");
    std::string output = files.path("output.bin");
    std::string cryptic = hidden();
    std::string emptyHidden = hiddenEmpty();
    // The last number is the message size the picture claims: 47 bytes where 46 fit, the pair that
    // the reveal_damaged row expects in its reason.
    std::string damaged = files.write("damaged.bmp", makeBmp({16, 16, 24, false, 47}));
    std::string pipe = files.pipe("pipe");

    // Calls the codec directly, so that the reveal tests do not depend on the hide command. It
    // runs while the fixture is being built and reads clean and fits, which are already written by
    // then.
    std::string hidden() const {
        SystemFileSystem system;
        hideFile(system, {clean, fits, files.path("cryptic.bmp")});
        return files.path("cryptic.bmp");
    }
    // Gives a picture that went through hiding but holds nothing, which reveal must treat like one
    // that was never used.
    std::string hiddenEmpty() const {
        SystemFileSystem system;
        hideFile(system, {clean, empty, files.path("hid-nothing.bmp")});
        return files.path("hid-nothing.bmp");
    }
};

// Arguments and reason are functions because the scratch paths are not known when the table is
// built; the test calls them with its own fixture.
struct RefusalCase {
    const char* name;
    std::function<std::vector<std::string>(const RefusalFiles&)> args;
    std::function<std::string(const RefusalFiles&)> reason;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ExplainsAndWritesNothing) {
    const RefusalCase& row = GetParam();
    RefusalFiles fixture;
    const auto before = fixture.files.entries();
    const Bytes existingBefore = readFileBytes(fixture.existing);

    const CliResult result = runInProcess(row.args(fixture));

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(row.reason(fixture) + "\n"));
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.piped.empty());
    EXPECT_EQ(fixture.files.entries(), before);
    EXPECT_EQ(readFileBytes(fixture.existing), existingBefore);
}

using Files = RefusalFiles;
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RefusalTest,
    ::testing::Values(
        RefusalCase{"reveal_clean",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.clean, "-o", f.output}; },
                    [](const Files& f) { return f.clean + " holds no message"; }},
        RefusalCase{"reveal_clean_to_standard_output",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.clean, "-o", "-"}; },
                    [](const Files& f) { return f.clean + " holds no message"; }},
        RefusalCase{"reveal_empty_message",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.emptyHidden, "-o", f.output}; },
                    [](const Files& f) { return f.emptyHidden + " holds no message"; }},
        RefusalCase{"reveal_damaged",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.damaged, "-o", f.output}; },
                    [](const Files& f) { return outcomeText(Outcome::damaged(f.damaged, 47, 46)); }},
        RefusalCase{"hide_too_large",
                    [](const Files& f) {
                        // 47 bytes against room for 46: the smallest message that has to be
                        // refused.
                        return std::vector<std::string>{"hide", f.clean, f.tooLarge, "-o", f.output};
                    },
                    [](const Files& f) { return f.tooLarge + " is 47 bytes; " + f.clean + " can hold at most 46"; }},
        RefusalCase{"hide_into_text",
                    [](const Files& f) {
                        // The text file has 1000 bytes, more than the 822 of clean.bmp, so it is
                        // not refused merely for being small.
                        return std::vector<std::string>{"hide", f.text, f.fits, "-o", f.output};
                    },
                    [](const Files& f) { return "File " + f.text + " is not a BITMAP file!"; }},
        RefusalCase{"reveal_text",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.text, "-o", "-"}; },
                    [](const Files& f) { return "File " + f.text + " is not a BITMAP file!"; }},
        // The first real problem is named: an input that cannot be opened,
        // then a carrier that is no bitmap, then the capacity.
        RefusalCase{"hide_missing_carrier",
                    [](const Files& f) {
                        return std::vector<std::string>{"hide", f.missing, f.fits, "-o", f.output};
                    },
                    [](const Files& f) { return "Can't open file " + f.missing + ": no such file or folder"; }},
        RefusalCase{"hide_missing_carrier_and_message",
                    [](const Files& f) {
                        // Both inputs are missing, and the reason names the carrier, so the
                        // carrier's failure is the one reported.
                        return std::vector<std::string>{"hide", f.missing, f.files.path("gone"), "-o", f.output};
                    },
                    [](const Files& f) { return "Can't open file " + f.missing + ": no such file or folder"; }},
        RefusalCase{"hide_into_text_smaller_than_the_message",
                    [](const Files& f) {
                        // Both the bitmap check and the capacity could refuse this pair, 2000
                        // bytes into a 1000-byte file. The reason must be the bitmap check.
                        return std::vector<std::string>{"hide", f.text, f.large, "-o", f.output};
                    },
                    [](const Files& f) { return "File " + f.text + " is not a BITMAP file!"; }},
        // The kernel's own files read as size 0 but hold bytes: hiding one would hide nothing.
        RefusalCase{"hide_message_whose_size_is_not_what_it_holds",
                    [](const Files& f) {
                        // The refusal relies on comparing the bytes read with the size reported;
                        // trusting a size of 0 would take the file for an empty message and
                        // succeed.
                        return std::vector<std::string>{"hide", f.clean, "/proc/cpuinfo", "-o", f.output};
                    },
                    [](const Files&) { return std::string("Can't read file /proc/cpuinfo: its bytes did not match its size"); }},
        RefusalCase{"hide_missing_message_into_text",
                    [](const Files& f) {
                        // The carrier is no bitmap and the message is missing. The missing file
                        // must be named, so both inputs are opened before the carrier's format is
                        // judged.
                        return std::vector<std::string>{"hide", f.text, f.missing, "-o", f.output};
                    },
                    [](const Files& f) { return "Can't open file " + f.missing + ": no such file or folder"; }},
        RefusalCase{"hide_missing_message",
                    [](const Files& f) {
                        return std::vector<std::string>{"hide", f.clean, f.missing, "-o", f.output};
                    },
                    [](const Files& f) { return "Can't open file " + f.missing + ": no such file or folder"; }},
        RefusalCase{"hide_pipe_message",
                    [](const Files& f) {
                        // An ordinary open of a pipe for reading waits for a writer, and nothing
                        // in this test writes to it, so the command has to refuse the pipe without
                        // waiting.
                        return std::vector<std::string>{"hide", f.clean, f.pipe, "-o", f.output};
                    },
                    [](const Files& f) { return "Can't open file " + f.pipe + ": it is not a regular file"; }},
        RefusalCase{"reveal_pipe_carrier",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.pipe, "-o", f.output}; },
                    [](const Files& f) { return "Can't open file " + f.pipe + ": it is not a regular file"; }},
        RefusalCase{"reveal_missing_carrier",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.missing, "-o", "-"}; },
                    [](const Files& f) { return "Can't open file " + f.missing + ": no such file or folder"; }},
        RefusalCase{"hide_over_existing",
                    [](const Files& f) {
                        return std::vector<std::string>{"hide", f.clean, f.fits, "-o", f.existing};
                    },
                    [](const Files& f) { return f.existing + " exists (use --force to replace it)"; }},
        RefusalCase{"hide_over_its_message",
                    [](const Files& f) {
                        // The output is the command's own input here, and the ordinary rule for a
                        // taken name is enough to protect it.
                        return std::vector<std::string>{"hide", f.clean, f.fits, "-o", f.fits};
                    },
                    [](const Files& f) { return f.fits + " exists (use --force to replace it)"; }},
        RefusalCase{"reveal_over_existing",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.cryptic, "-o", f.existing}; },
                    [](const Files& f) { return f.existing + " exists (use --force to replace it)"; }},
        RefusalCase{"reveal_over_its_carrier",
                    [](const Files& f) { return std::vector<std::string>{"reveal", f.cryptic, "-o", f.cryptic}; },
                    [](const Files& f) { return f.cryptic + " exists (use --force to replace it)"; }}),
    RowName());
// clang-format on

TEST(ExistingOutputTest, FolderAndDanglingLinkCountAsTaken) {
    RefusalFiles fixture;
    const std::string folder = fixture.files.path("folder");
    const std::string link = fixture.files.path("link");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::symlink(fixture.files.path("nowhere").c_str(), link.c_str()), 0);

    for (const std::string& taken : {folder, link}) {
        const CliResult result = runInProcess({"reveal", fixture.cryptic, "-o", taken});
        EXPECT_EQ(result.exitCode, cli::kExitFailure);
        EXPECT_EQ(result.err, toolErrors(taken + " exists (use --force to replace it)\n"));
    }
    EXPECT_FALSE(fileExists(fixture.files.path("nowhere")));
}

// Each command is run with both spellings of the flag, always onto existing.bin.
struct ForceCase {
    const char* name;
    bool hide;
    const char* flag;
};

class ForceTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceTest, ReplacesTheExistingOutput) {
    const ForceCase& row = GetParam();
    RefusalFiles fixture;
    const std::vector<std::string> args =
        row.hide ? std::vector<std::string>{"hide", fixture.clean, fixture.fits, "-o", fixture.existing, row.flag}
                 : std::vector<std::string>{"reveal", fixture.cryptic, "-o", fixture.existing, row.flag};

    const CliResult result = runInProcess(args);

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    // cryptic.bmp was made by the codec from the same clean.bmp and fits.bin, so a forced hide
    // must reproduce it byte for byte; a forced reveal must give fits.bin.
    const Bytes expected = row.hide ? readFileBytes(fixture.cryptic) : readFileBytes(fixture.fits);
    EXPECT_EQ(readFileBytes(fixture.existing), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ForceTest,
                         ::testing::Values(ForceCase{"hide_long", true, "--force"}, ForceCase{"hide_short", true, "-f"},
                                           ForceCase{"reveal_long", false, "--force"},
                                           ForceCase{"reveal_short", false, "-f"}),
                         RowName());
// clang-format on

TEST(ForceOverInputTest, RevealOverItsOwnCarrierKeepsTheMessage) {
    // Input and output are one path here. The message has to be fully read before the picture is
    // replaced, and the file ends as the 46 message bytes with nothing of the picture left.
    RefusalFiles fixture;
    const CliResult result = runInProcess({"reveal", fixture.cryptic, "-o", fixture.cryptic, "--force"});
    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    EXPECT_EQ(readFileBytes(fixture.cryptic), readFileBytes(fixture.fits));
}

// Crosses the two commands with the two sides that can fail, which gives the four rows below.
struct FaultCase {
    const char* name;
    bool hide;
    bool failRead;  // otherwise the output fails
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, ReportsInTheCodecsWordsAndLeavesNoOutput) {
    const FaultCase& row = GetParam();
    RefusalFiles fixture;
    const std::string carrier = row.hide ? fixture.clean : fixture.cryptic;
    SystemFileSystem system;
    fakes::FaultyFileSystem faulty(system);
    // The causes the system gives for a failing disk and a full one.
    fakes::FaultyFileSystem::InputFault readFault{500, -1};
    readFault.cause = SystemError::posix(EIO);
    fakes::FaultyFileSystem::OutputFault writeFault{10, false, false};
    writeFault.cause = SystemError::posix(ENOSPC);
    if (row.failRead) {
        faulty.setInputFault(carrier, readFault);
    } else {
        faulty.setOutputFault(fixture.output, writeFault);
    }
    InProcessOptions options;
    options.files = &faulty;
    const auto before = fixture.files.entries();

    const CliResult result =
        runInProcess(row.hide ? std::vector<std::string>{"hide", carrier, fixture.fits, "-o", fixture.output}
                              : std::vector<std::string>{"reveal", carrier, "-o", fixture.output},
                     options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err,
              toolErrors((row.failRead ? "Can't read file " + carrier + ": input/output error"
                                       : "Can't write file " + fixture.output + ": no space left on the device") +
                         "\n"));
    EXPECT_EQ(fixture.files.entries(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FaultTest,
                         ::testing::Values(FaultCase{"hide_read", true, true}, FaultCase{"hide_write", true, false},
                                           FaultCase{"reveal_read", false, true},
                                           FaultCase{"reveal_write", false, false}),
                         RowName());
// clang-format on

TEST(StandardOutputFaultTest, FullDeviceIsAWriteFailure) {
    RefusalFiles fixture;
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full here";
    std::ostringstream out;
    std::ostringstream err;
    const char* argv[] = {"velmic-cli", "reveal", fixture.cryptic.c_str(), "-o", "-"};
    const cli::CliContext context{out, err, false, full, nullptr, {}, {}, {}};

    const int exitCode = cli::runCli(5, argv, context);
    ::close(full);

    EXPECT_EQ(exitCode, cli::kExitFailure);
    EXPECT_EQ(err.str(), toolErrors("Can't write file -: no space left on the device\n"));
}

struct CancelCase {
    const char* name;
    bool hide;
};

class CancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(CancelTest, StopsWithoutOutput) {
    RefusalFiles fixture;
    InProcessOptions options;
    options.cancelRequested = [] { return true; };
    const auto before = fixture.files.entries();

    const CliResult result = runInProcess(
        GetParam().hide ? std::vector<std::string>{"hide", fixture.clean, fixture.fits, "-o", fixture.output}
                        : std::vector<std::string>{"reveal", fixture.cryptic, "-o", fixture.output},
        options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors("Cancelled\n"));
    EXPECT_EQ(fixture.files.entries(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CancelTest, ::testing::Values(CancelCase{"hide", true}, CancelCase{"reveal", false}),
                         RowName());
// clang-format on

// Another program moves while the tool writes: the name taken, or the link
// swapped, just before the output would take the name.
struct MoveCase {
    const char* name;
    bool hide;
    bool force;
    // When set, the output starts out as a link to existing.bin.
    bool outputIsLink;
    // What the other program does; it is called from the hook just before the output takes its
    // name.
    std::function<void(const RefusalFiles&)> move;
    std::function<std::string(const RefusalFiles&)> reason;
};

class MoveDuringRunTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveDuringRunTest, IsRefusedAndLosesNothing) {
    const MoveCase& row = GetParam();
    RefusalFiles fixture;
    if (row.outputIsLink) {
        ASSERT_EQ(::symlink(fixture.existing.c_str(), fixture.output.c_str()), 0);
    }
    SystemFileSystem system;
    fakes::FaultyFileSystem files(system);
    fakes::FaultyFileSystem::OutputFault fault;
    std::vector<std::string> moved;
    fault.beforeCommit = [&] {
        row.move(fixture);
        moved = fixture.files.entries();
    };
    files.setOutputFault(fixture.output, fault);
    const Bytes existing = readFileBytes(fixture.existing);
    std::vector<std::string> args =
        row.hide ? std::vector<std::string>{"hide", fixture.clean, fixture.fits, "-o", fixture.output}
                 : std::vector<std::string>{"reveal", fixture.cryptic, "-o", fixture.output};
    if (row.force) args.push_back("--force");
    InProcessOptions options;
    options.files = &files;

    const CliResult result = runInProcess(args, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(row.reason(fixture) + "\n"));
    EXPECT_EQ(fixture.files.entries(), moved);
    EXPECT_EQ(readFileBytes(fixture.existing), existing);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, MoveDuringRunTest,
    ::testing::Values(
        MoveCase{"hide_name_appears", true, false, false,
                 [](const Files& f) { writeFileBytes(f.output, {1, 2, 3}); },
                 [](const Files& f) { return f.output + " exists (use --force to replace it)"; }},
        MoveCase{"reveal_name_appears", false, false, false,
                 [](const Files& f) { writeFileBytes(f.output, {1, 2, 3}); },
                 [](const Files& f) { return f.output + " exists (use --force to replace it)"; }},
        MoveCase{"reveal_forced_link_swapped", false, true, true,
                 [](const Files& f) {
                     EXPECT_EQ(::unlink(f.output.c_str()), 0);
                     EXPECT_EQ(::symlink(f.fits.c_str(), f.output.c_str()), 0);
                 },
                 [](const Files& f) { return outcomeText(Outcome::of(OutcomeKind::OutputChanged, f.output)); }}),
    RowName());
// clang-format on

// Another program writes into the carrier while it is hidden, its length
// kept: the run is refused with words that say so, not that its size was
// wrong, and leaves nothing.
TEST(CarrierWrittenOverDuringRunTest, IsReportedAsChanged) {
    RefusalFiles fixture;
    const auto before = fixture.files.entries();
    InProcessOptions options;
    int reports = 0;
    options.cancelRequested = [&] {
        // After the header; a tick of the clock on, as kernels that keep change times to the tick need.
        if (++reports == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int fd = ::open(fixture.clean.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_EQ(::pwrite(fd, "x", 1, CarrierHeaderSize + 100), 1);
            ::close(fd);
        }
        return false;
    };

    const CliResult result = runInProcess({"hide", fixture.clean, fixture.fits, "-o", fixture.output}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors("Can't read file " + fixture.clean + ": it was changed while it was read\n"));
    EXPECT_EQ(fixture.files.entries(), before);
}

struct SyncCase {
    // These rows serve two tests, SyncTest and UnflushedFolderTest, which fill in flags
    // differently.
    const char* name;
    std::vector<std::string> flags;
    // Chooses existing.bin as the output instead of a free name; such rows also need --force in
    // their flags.
    bool replaces;
    // The system calls expected, in order. A new output needs a link alone, while a replacement is
    // a link followed by a rename.
    std::vector<std::string> calls;
};

class SyncTest : public ::testing::TestWithParam<SyncCase> {};

// Like cp, nothing is flushed unless asked; with --sync the data reaches
// the disk before the output takes its name, and the folder after.
TEST_P(SyncTest, FlushesOnlyWhenAsked) {
    const SyncCase& row = GetParam();
    RefusalFiles fixture;
    const std::string output = row.replaces ? fixture.existing : fixture.output;
    RecordingCalls calls;
    // The recorder sits beneath the real file system, so the files are truly written while the
    // calls are noted.
    SystemFileSystem files(calls);
    InProcessOptions options;
    options.files = &files;
    std::vector<std::string> args{"reveal", fixture.cryptic, "-o", output};
    args.insert(args.end(), row.flags.begin(), row.flags.end());

    const CliResult result = runInProcess(args, options);

    ASSERT_EQ(result.exitCode, cli::kExitSuccess) << result.err;
    // The whole list is compared, so an extra flush fails the test as surely as a missing one or a
    // wrong order. For replacing_synced it is: flush file, link, rename, flush folder.
    EXPECT_EQ(calls.calls, row.calls);
    EXPECT_EQ(readFileBytes(output), readFileBytes(fixture.fits));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, SyncTest,
    ::testing::Values(
        SyncCase{"new", {}, false, {"link"}},
        SyncCase{"replacing", {"--force"}, true, {"link", "rename"}},
        SyncCase{"new_synced", {"--sync"}, false, {"flush file", "link", "flush folder"}},
        SyncCase{"replacing_synced", {"--force", "--sync"}, true, {"flush file", "link", "rename", "flush folder"}}),
    RowName());
// clang-format on

class UnflushedFolderTest : public ::testing::TestWithParam<SyncCase> {};

// With --sync, a folder that cannot be flushed once the output has its name
// leaves the output in place: the tool says so in its own words and exit
// status, never that the file could not be written.
TEST_P(UnflushedFolderTest, SaysTheOutputIsInPlace) {
    const SyncCase& row = GetParam();
    RefusalFiles fixture;
    const std::string output = row.replaces ? fixture.existing : fixture.output;
    RecordingCalls calls;
    calls.folderFlushError = EIO;
    SystemFileSystem files(calls);
    InProcessOptions options;
    options.files = &files;
    std::vector<std::string> args{"reveal", fixture.cryptic, "-o", output, "--sync"};
    args.insert(args.end(), row.flags.begin(), row.flags.end());

    const CliResult result = runInProcess(args, options);

    EXPECT_EQ(result.exitCode, cli::kExitUnflushed);
    EXPECT_EQ(result.err,
              toolErrors(output + " is in place, but may not survive a power cut: its folder could not be flushed "
                                  "to the disk: input/output error\n"));
    EXPECT_EQ(calls.calls, row.calls);
    EXPECT_EQ(readFileBytes(output), readFileBytes(fixture.fits));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, UnflushedFolderTest,
    ::testing::Values(
        SyncCase{"new", {}, false, {"flush file", "link", "flush folder"}},
        SyncCase{"replacing", {"--force"}, true, {"flush file", "link", "rename", "flush folder"}}),
    RowName());
// clang-format on

// With --sync, data that cannot be flushed before the output takes its name
// is a failure that changes nothing.
TEST(UnflushedDataTest, FailsAndLeavesTheOldFile) {
    RefusalFiles fixture;
    const Bytes before = readFileBytes(fixture.existing);
    const auto entries = fixture.files.entries();
    RecordingCalls calls;
    calls.fileFlushError = EIO;
    SystemFileSystem files(calls);
    InProcessOptions options;
    options.files = &files;

    const CliResult result =
        runInProcess({"reveal", fixture.cryptic, "-o", fixture.existing, "--sync", "--force"}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors("Can't write file " + fixture.existing + ": input/output error\n"));
    EXPECT_EQ(readFileBytes(fixture.existing), before);
    EXPECT_EQ(fixture.files.entries(), entries);
}

// The format's rule holds: an empty message leaves a clean picture. The
// user is told, unless asked for quiet.
TEST(EmptyMessageTest, IsHiddenWithAWarning) {
    RefusalFiles fixture;
    const CliResult warned = runInProcess({"hide", fixture.clean, fixture.empty, "-o", fixture.output});
    EXPECT_EQ(warned.exitCode, cli::kExitSuccess);
    // The warning names both files: the empty message as the cause and the output as the picture
    // that holds nothing.
    EXPECT_EQ(warned.err, "Warning: " + fixture.empty + " is empty, so " + fixture.output +
                              " holds nothing and probes as clean: nothing can be recovered from it\n");
    // Hiding nothing must not touch a single byte of the carrier.
    EXPECT_EQ(readFileBytes(fixture.output), readFileBytes(fixture.clean));

    // The output of the first run is still there, so --force is needed to get past the taken name;
    // --quiet is the part being tested.
    const CliResult quiet =
        runInProcess({"hide", fixture.clean, fixture.empty, "-o", fixture.output, "--force", "--quiet"});
    EXPECT_EQ(quiet.exitCode, cli::kExitSuccess);
    EXPECT_EQ(quiet.err, "");
}

struct ControlNameCase {
    const char* name;
    // Gets the raw path, and may first create a file there when the row needs one to exist.
    std::function<std::vector<std::string>(const RefusalFiles&, const std::string& odd)> args;
    // Gets the escaped path, the form in which the name must appear in the reason.
    std::function<std::string(const std::string& shown)> err;
};

class ControlNameTest : public ::testing::TestWithParam<ControlNameCase> {};

// A name holding a newline or another control character cannot split the
// tool's line or move the terminal's cursor: it is written with escapes.
TEST_P(ControlNameTest, IsShownEscaped) {
    RefusalFiles fixture;
    const std::string odd = fixture.files.path("two\nlines\x1b[2J\t.bin");
    const std::string shown = fixture.files.path("two\\nlines\\x1b[2J\\t.bin");
    const CliResult result = runInProcess(GetParam().args(fixture, odd));
    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(GetParam().err(shown) + "\n"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ControlNameTest, ::testing::Values(
    ControlNameCase{"missing_input",
        [](const RefusalFiles& f, const std::string& odd) { return std::vector<std::string>{"hide", odd, f.fits, "-o", f.output}; },
        [](const std::string& shown) { return "Can't open file " + shown + ": no such file or folder"; }},
    ControlNameCase{"taken_output",
        [](const RefusalFiles& f, const std::string& odd) {
            // Creates the file under its raw name, so that the output is taken and the refusal has
            // to print that name.
            writeFileBytes(odd, {1});
            return std::vector<std::string>{"reveal", f.cryptic, "-o", odd}; },
        [](const std::string& shown) { return shown + " exists (use --force to replace it)"; }},
    ControlNameCase{"no_bitmap",
        [](const RefusalFiles& f, const std::string& odd) {
            // Four bytes of text, enough for the file to open and then fail the bitmap check.
            writeFileBytes(odd, {'t', 'e', 'x', 't'});
            return std::vector<std::string>{"reveal", odd, "-o", f.output}; },
        [](const std::string& shown) { return "File " + shown + " is not a BITMAP file!"; }}
), RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
