// The command line's promises about outputs on real file systems, each
// mounted by run-table in a private mount namespace and named in
// VELMIC_TABLE_MOUNTS as "kind=folder" pairs separated by colons. Each row
// checks the output's bytes, the exit status, the words and what is left.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include "bmp_fixture.h"
#include "cli/exit_codes.h"
#include "cli_runner.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "mounted_kinds.h"
#include "signals/stop_requests.h"

namespace velmic::test {
namespace {

// What a run on a file system is expected to come to.
enum class Expect {
    Works,     // every output is written and replaced as on ext4
    Full,      // no room: every output fails with the full disk's words and leaves nothing
    ReadOnly,  // nothing can be created
};

// A row pairs a mount with the outcome its tests branch on: one test body serves several kinds,
// and skips where its scenario cannot arise.
struct MountCase {
    const char* name;  // the kind, as run-table names its mount
    Expect expect;
};

// Each test runs the hide command with inputs kept in m_inputs and its output in m_dir on the
// mount, then compares that output with m_expected, which the same command made away from the
// mount.
class FileSystemTableTest : public testing::TestWithParam<MountCase> {
protected:
    // The order matters: a kind that is not mounted skips before anything is made, and the
    // expected bytes are ready before m_dir is chosen. A skip leaves m_dir empty, which TearDown
    // relies on.
    void SetUp() override {
        const auto all = mountedKinds();
        const auto mount = all.find(GetParam().name);
        if (mount == all.end())
            GTEST_SKIP() << GetParam().name << " is not mounted (tests/filesystems/run-table mounts it)";
        m_root = mount->second;
        m_carrier = m_inputs.write("carrier.bmp", makeBmp({48, 48}));
        m_message = m_inputs.write("message.bin", patternBytes(120));
        // The reference run takes the same carrier and message as hide(), so a byte comparison
        // against it shows whether the file system altered an output. It asserts success, since no
        // row means anything without it.
        ASSERT_EQ(runInProcess({"hide", m_carrier, m_message, "-o", m_inputs.path("expected.bmp"), "-q"}).exitCode, 0);
        m_expected = readFileBytes(m_inputs.path("expected.bmp"));
        if (GetParam().expect != Expect::ReadOnly) {
            // The name of a parameterised test holds a slash between test and row. Left in, it
            // would make mkdir look for a parent folder that does not exist, so
            // "CancelLeavesNothing/x" becomes "CancelLeavesNothing-x".
            std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(test.begin(), test.end(), '/', '-');
            m_dir = m_root + "/" + test;
            // The full file system must still have room for this folder. A folder left by an
            // earlier run makes this assertion fail.
            ASSERT_EQ(::mkdir(m_dir.c_str(), 0755), 0) << m_dir;
        } else {
            // No folder can be made here, so the root of the mount stands in for it and may hold
            // entries of its own.
            m_dir = m_root;
        }
    }

    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp skipped or failed, so m_dir may not have been
        // chosen yet.
        if (GetParam().expect == Expect::ReadOnly || m_dir.empty()) return;
        // rmdir removes only an empty folder, so the files go first, hidden temporary ones
        // included.
        for (const std::string& entry : entries()) ::unlink((m_dir + "/" + entry).c_str());
        ::rmdir(m_dir.c_str());
    }

    std::string out(const std::string& name) const { return m_dir + "/" + name; }
    // Names starting with a dot are listed too, so a forgotten temporary file shows up. readdir
    // promises no order, hence the sort before lists are compared.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* folder = ::opendir(m_dir.c_str())) {
            while (const dirent* entry = ::readdir(folder)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(folder);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    CliResult hide(const std::string& output, std::vector<std::string> extra = {},
                   const InProcessOptions& options = {}) const {
        std::vector<std::string> args{"hide", m_carrier, m_message, "-o", output, "-q"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runInProcess(args, options);
    }
    // Expects the refusal an unwritable file system gives, and nothing left.
    void expectRefused(const CliResult& result, const std::string& output) const {
        EXPECT_EQ(result.exitCode, cli::kExitFailure);
        // The two refusals come at different steps: on a full disk the output can be created and
        // fails when written, on a read-only one it cannot even be created.
        if (GetParam().expect == Expect::Full)
            EXPECT_EQ(result.err, toolErrors("Can't write file " + output + ": no space left on the device\n"));
        else
            EXPECT_EQ(result.err, toolErrors("Can't create file " + output + ": read-only file system\n"));
    }

    std::string m_root;
    std::string m_dir;
    CliFiles m_inputs;
    std::string m_carrier;
    std::string m_message;
    Bytes m_expected;
};

TEST_P(FileSystemTableTest, NewNameThenRecovered) {
    // Compared with afterwards instead of an empty list, because on the read-only mount this is
    // the root and not a folder of the test's own.
    const auto before = entries();
    const CliResult hidden = hide(out("new.bmp"), {"--sync"});
    if (GetParam().expect != Expect::Works) {
        expectRefused(hidden, out("new.bmp"));
        EXPECT_EQ(entries(), before);
        return;
    }
    ASSERT_EQ(hidden.exitCode, cli::kExitSuccess) << hidden.err;
    EXPECT_EQ(hidden.err, "");
    EXPECT_EQ(readFileBytes(out("new.bmp")), m_expected);
    const CliResult revealed = runInProcess({"reveal", out("new.bmp"), "-o", out("message.bin"), "-q"});
    EXPECT_EQ(revealed.exitCode, cli::kExitSuccess) << revealed.err;
    EXPECT_EQ(readFileBytes(out("message.bin")), readFileBytes(m_message));
    EXPECT_EQ(entries(), (std::vector<std::string>{"message.bin", "new.bmp"}));
}

TEST_P(FileSystemTableTest, ExistingNameOnlyWithForce) {
    if (GetParam().expect == Expect::ReadOnly)
        GTEST_SKIP() << "nothing can exist on a file system made read-only empty";
    const Bytes theirs{'t', 'h', 'e', 'i', 'r', 's'};
    // These six bytes must fit even on the full file system; the read after the unforced run would
    // show it if they did not.
    writeFileBytes(out("taken.bmp"), theirs);

    // The full row expects these words as well: a taken name is reported ahead of any lack of
    // room.
    const CliResult unforced = hide(out("taken.bmp"));
    EXPECT_EQ(unforced.exitCode, cli::kExitFailure);
    EXPECT_EQ(unforced.err, toolErrors(out("taken.bmp") + " exists (use --force to replace it)\n"));
    EXPECT_EQ(readFileBytes(out("taken.bmp")), theirs);

    const CliResult forced = hide(out("taken.bmp"), {"--force", "--sync"});
    if (GetParam().expect == Expect::Full) {
        expectRefused(forced, out("taken.bmp"));
        // A replacement that runs out of room must leave the old file whole, so the target may not
        // be truncated or written in place.
        EXPECT_EQ(readFileBytes(out("taken.bmp")), theirs);
    } else {
        EXPECT_EQ(forced.exitCode, cli::kExitSuccess) << forced.err;
        EXPECT_EQ(readFileBytes(out("taken.bmp")), m_expected);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"taken.bmp"});
}

// Another program takes the name while the output is written.
TEST_P(FileSystemTableTest, NameAppearingMidRunIsKept) {
    if (GetParam().expect != Expect::Works) GTEST_SKIP() << "no output gets that far here";
    const Bytes theirs{'t', 'h', 'e', 'i', 'r', 's'};
    SystemFileSystem system;
    // The wrapper adds the fault on top of the real file system, so the refusal still depends on
    // how the mounted kind places a file.
    fakes::FaultyFileSystem files(system);
    fakes::FaultyFileSystem::OutputFault fault;
    // The name is free when the run starts, so a check made only at the start would miss this file
    // and overwrite it.
    fault.beforeCommit = [&] { writeFileBytes(out("new.bmp"), theirs); };
    files.setOutputFault(out("new.bmp"), fault);
    InProcessOptions options;
    options.files = &files;

    const CliResult result = hide(out("new.bmp"), {}, options);

    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors(out("new.bmp") + " exists (use --force to replace it)\n"));
    EXPECT_EQ(readFileBytes(out("new.bmp")), theirs);
    EXPECT_EQ(entries(), std::vector<std::string>{"new.bmp"});
}

TEST_P(FileSystemTableTest, CancelLeavesNothing) {
    if (GetParam().expect == Expect::ReadOnly) GTEST_SKIP() << "no output is made here";
    InProcessOptions options;
    // The request stands from the first time it is asked. The full row must also answer
    // "Cancelled", not the full disk's words.
    options.cancelRequested = [] { return true; };
    const CliResult result = hide(out("new.bmp"), {}, options);
    EXPECT_EQ(result.exitCode, cli::kExitFailure);
    EXPECT_EQ(result.err, toolErrors("Cancelled\n"));
    EXPECT_EQ(entries(), std::vector<std::string>{});
}

// The second request ends the process at once, midway through writing.
TEST_P(FileSystemTableTest, DoubleCancelLeavesNothing) {
    if (GetParam().expect != Expect::Works) GTEST_SKIP() << "no output gets that far here";
    const Bytes theirs{'t', 'h', 'e', 'i', 'r', 's'};
    writeFileBytes(out("taken.bmp"), theirs);
    for (const char* name : {"new.bmp", "taken.bmp"}) {
        // The signal ends the whole process, so each run happens in a child and the parent looks
        // at what is left.
        const pid_t child = ::fork();
        if (child == 0) {
            SystemFileSystem system;
            fakes::FaultyFileSystem files(system);
            fakes::FaultyFileSystem::OutputFault fault;
            // raise returns only after a handler has run, so the first request is taken in before
            // the second arrives, both within the first write.
            fault.atFirstWrite = [] {
                ::raise(SIGINT);
                ::raise(SIGINT);
            };
            files.setOutputFault(out(name), fault);
            InProcessOptions options;
            options.files = &files;
            // Made in the child, so the test program's own signal handling stays as it was. It
            // must outlive the run, as the callback below holds a reference to it.
            const StopRequests requests;
            options.cancelRequested = [&requests] { return requests.requested(); };
            hide(out(name), {"--force"}, options);
            ::_exit(3);  // not reached
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that outlived both signals would exit with 3, which is no death by signal and
        // fails here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << name;
        // The same list fits both names: new.bmp must never appear, and taken.bmp must still be
        // there with its old bytes.
        EXPECT_EQ(entries(), std::vector<std::string>{"taken.bmp"}) << name;
        EXPECT_EQ(readFileBytes(out("taken.bmp")), theirs);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FileSystemTableTest, testing::Values(
    MountCase{"tmpfs", Expect::Works},
    MountCase{"exfat", Expect::Works},
    MountCase{"fat", Expect::Works},
    MountCase{"ntfs", Expect::Works},
    MountCase{"full", Expect::Full},
    MountCase{"readonly", Expect::ReadOnly}
), RowName());
// clang-format on

}  // namespace
}  // namespace velmic::test
