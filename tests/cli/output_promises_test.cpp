// The tool's promises about outputs, held as real processes keep them: a
// name that stands for a descriptor is written through it (a log opened for
// appending is appended to, never replaced); and, with two users, the
// kernel decides what may be written through a link, a setuid program
// replaced keeps no setuid bit, and an output is never readable by a user
// who cannot read its inputs. The second user is nobody, reached through
// setpriv, so these cases need the superuser and are skipped without it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "bmp_fixture.h"
#include "cli_runner.h"
#include "codec/engine.h"
#include "files/system_file_system.h"

namespace velmic::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// A user with no account at all: the owner of another user's link.
constexpr uid_t kStranger = 12345;

const Bytes kMessage = patternBytes(40, 21);

// A clean carrier, the message and the carrier holding it, in folder.
struct Inputs {
    std::string clean;
    std::string message;
    std::string cryptic;
};
Inputs writeInputs(const ScratchDir& dir) {
    Inputs inputs{dir.file("clean.bmp"), dir.file("message.bin"), dir.file("cryptic.bmp")};
    writeFileBytes(inputs.clean, makeBmp({16, 16}));
    writeFileBytes(inputs.message, kMessage);
    SystemFileSystem files;
    if (!hideFile(files, {inputs.clean, inputs.message, inputs.cryptic}).succeeded())
        throw std::runtime_error("cannot hide the test message");
    return inputs;
}

struct stat statusOf(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) throw std::runtime_error("cannot look at " + name);
    return status;
}

// --- Names of descriptors ------------------------------------------------------

struct AppendCase {
    const char* name;
    std::vector<std::string> outputArguments;
};

class AppendToLogTest : public ::testing::TestWithParam<AppendCase> {};

// velmic-cli reveal C -o /dev/stdout --force >> log
TEST_P(AppendToLogTest, AppendsAndKeepsTheLog) {
    ScratchDir dir;
    const Inputs inputs = writeInputs(dir);
    const std::string log = dir.file("log");
    const Bytes oldLines{'o', 'l', 'd', '\n'};
    writeFileBytes(log, oldLines);
    const ino_t logInode = statusOf(log).st_ino;
    std::vector<std::string> args{"reveal", inputs.cryptic};
    args.insert(args.end(), GetParam().outputArguments.begin(), GetParam().outputArguments.end());

    const CliResult result = runCommand(VELMIC_CLI_PROGRAM, args, log, StandardOutput::Appended);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    Bytes expected = oldLines;
    expected.insert(expected.end(), kMessage.begin(), kMessage.end());
    EXPECT_EQ(readFileBytes(log), expected);
    EXPECT_EQ(statusOf(log).st_ino, logInode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, AppendToLogTest, ::testing::Values(
    AppendCase{"dash", {"-o", "-"}},
    AppendCase{"dev_stdout", {"-o", "/dev/stdout"}},
    AppendCase{"dev_stdout_forced", {"-o", "/dev/stdout", "--force"}},
    AppendCase{"dev_fd_1_forced", {"-o", "/dev/fd/1", "--force"}},
    AppendCase{"proc_self_fd_1_forced", {"-o", "/proc/self/fd/1", "--force"}}),
    RowName());
// clang-format on

// --- Two users ---------------------------------------------------------------------

// Runs programs as another user, through setpriv.
class TwoUserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "acting as a second user takes the superuser: run the tests as root";
        if (::access(kSetpriv, X_OK) != 0) GTEST_SKIP() << kSetpriv << " (util-linux) is missing";
        // The shared folder is like /tmp: anyone may add to it, only owners may remove.
        ASSERT_EQ(::chmod(m_shared.path().c_str(), 01777), 0);
        m_inputs = writeInputs(m_shared);
        for (const std::string& input : {m_inputs.clean, m_inputs.message, m_inputs.cryptic})
            ASSERT_EQ(::chmod(input.c_str(), 0644), 0);
    }

    CliResult runAs(uid_t user, const std::string& program, const std::vector<std::string>& args) const {
        std::vector<std::string> all{"--reuid=" + std::to_string(user), "--regid=" + std::to_string(kNogroup),
                                     "--clear-groups", program};
        all.insert(all.end(), args.begin(), args.end());
        return runCommand(kSetpriv, all);
    }
    CliResult toolAs(uid_t user, const std::vector<std::string>& args) const {
        return runAs(user, VELMIC_CLI_PROGRAM, args);
    }
    // Whether open(2) lets the user open name for writing (or reading).
    bool opensAs(uid_t user, const std::string& name, bool reading = false) const {
        return runAs(user, VELMIC_OPEN_PROBE,
                     reading ? std::vector<std::string>{"--read", name} : std::vector<std::string>{name})
                   .exitCode == 0;
    }
    // A folder of nobody's own, like a home folder, holding one of nobody's files.
    std::string nobodysFile(const std::string& name, mode_t permissions = 0644) const {
        const std::string home = m_shared.file("home");
        if (::access(home.c_str(), F_OK) != 0) {
            EXPECT_EQ(::mkdir(home.c_str(), 0755), 0);
            EXPECT_EQ(::chown(home.c_str(), kNobody, kNogroup), 0);
        }
        const std::string file = home + "/" + name;
        writeFileBytes(file, {'m', 'i', 'n', 'e'});
        EXPECT_EQ(::chown(file.c_str(), kNobody, kNogroup), 0);
        EXPECT_EQ(::chmod(file.c_str(), permissions), 0);
        return file;
    }
    static std::string protectedSymlinks() {
        std::ifstream setting("/proc/sys/fs/protected_symlinks");
        std::string value;
        setting >> value;
        return value.empty() ? "unknown" : value;
    }

    static constexpr const char* kSetpriv = "/usr/bin/setpriv";
    ScratchDir m_shared;
    Inputs m_inputs;
};

struct LinkCase {
    const char* name;
    uid_t linkOwner;
    bool victimWritable;  // by nobody, who follows the link
};

class SharedFolderLinkTest : public TwoUserTest, public ::testing::WithParamInterface<LinkCase> {};

// Another user's link in a shared folder, to a file of the user who runs the
// tool: the tool writes through it exactly where open(2) on the same name
// would, on this machine (fs.protected_symlinks decides), and then the file
// the link names is replaced and the link stays.
TEST_P(SharedFolderLinkTest, IsFollowedExactlyWhereTheKernelWouldOpenIt) {
    const LinkCase& row = GetParam();
    RecordProperty("fs.protected_symlinks", protectedSymlinks());
    const std::string victim = nobodysFile("victim.txt", row.victimWritable ? 0644 : 0444);
    if (!row.victimWritable) {
        ASSERT_EQ(::chown(victim.c_str(), 0, 0), 0);
    }
    const Bytes before = readFileBytes(victim);
    const std::string link = m_shared.file("out.bin");
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), row.linkOwner, kNogroup), 0);
    const bool kernelOpens = opensAs(kNobody, link);

    const CliResult unforced = toolAs(kNobody, {"reveal", m_inputs.cryptic, "-o", link});
    EXPECT_EQ(unforced.exitCode, 1);
    EXPECT_EQ(unforced.err, toolErrors(link + " exists (use --force to replace it)\n"));

    const CliResult forced = toolAs(kNobody, {"reveal", m_inputs.cryptic, "-o", link, "--force"});

    EXPECT_EQ(forced.exitCode, kernelOpens ? 0 : 1) << forced.err;
    EXPECT_EQ(readFileBytes(victim), kernelOpens ? kMessage : before);
    if (!kernelOpens) {
        EXPECT_EQ(forced.err, toolErrors("Can't create file " + link + ": permission denied\n"));
    }
    struct stat linkStatus {};
    ASSERT_EQ(::lstat(link.c_str(), &linkStatus), 0);
    EXPECT_TRUE(S_ISLNK(linkStatus.st_mode));
    EXPECT_EQ(m_shared.entries(),
              (std::vector<std::string>{"clean.bmp", "cryptic.bmp", "home", "message.bin", "out.bin"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SharedFolderLinkTest, ::testing::Values(
    LinkCase{"another_users_link", kStranger, true},
    LinkCase{"own_link", kNobody, true},
    LinkCase{"link_to_a_file_not_writable", kStranger, false}),
    RowName());
// clang-format on

// velmic-cli reveal exe.bmp -o tool --force, over a setuid program: the
// replacement keeps the owner where it may, and never the setuid bit.
TEST_F(TwoUserTest, ReplacedSetuidProgramKeepsItsOwnerButNotItsSetuidBit) {
    struct Run {
        uid_t user;
        const char* reason;
    };
    for (const Run run : {Run{0, "the superuser over nobody's program"}, Run{kNobody, "nobody over their own"}}) {
        const std::string tool = nobodysFile("tool", 06755);
        const CliResult result = toolAs(run.user, {"reveal", m_inputs.cryptic, "-o", tool, "--force"});
        ASSERT_EQ(result.exitCode, 0) << run.reason << ": " << result.err;
        const struct stat status = statusOf(tool);
        EXPECT_EQ(status.st_uid, kNobody) << run.reason;
        EXPECT_EQ(status.st_gid, kNogroup) << run.reason;
        EXPECT_EQ(status.st_mode & 07777, 0755u) << run.reason;
        EXPECT_EQ(readFileBytes(tool), kMessage) << run.reason;
    }
}

// An output made from a file only its owner may read is readable by its
// owner alone, whoever else could have read the folder, as cp would make it.
TEST_F(TwoUserTest, OutputOfAPrivateInputIsPrivate) {
    const std::string carrier = nobodysFile("private.bmp", 0600);
    const std::string message = nobodysFile("secret.txt", 0600);
    writeFileBytes(carrier, readFileBytes(m_inputs.cryptic));
    writeFileBytes(message, kMessage);
    const std::string home = m_shared.file("home");
    struct Run {
        std::vector<std::string> args;
        std::string output;
    };
    for (const Run& run : {Run{{"reveal", carrier, "-o", home + "/revealed"}, home + "/revealed"},
                           Run{{"hide", m_inputs.clean, message, "-o", home + "/hidden.bmp"}, home + "/hidden.bmp"}}) {
        const CliResult result = toolAs(kNobody, run.args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(statusOf(run.output).st_mode & 0777, 0600u) << run.output;
        EXPECT_EQ(statusOf(run.output).st_uid, kNobody);
        EXPECT_TRUE(opensAs(kNobody, run.output, true));
        EXPECT_FALSE(opensAs(kStranger, run.output, true)) << "another user reads " << run.output;
    }
}

}  // namespace
}  // namespace velmic::test
