// Names that stand for a descriptor of the process (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N) are written through it, as "-o -" is: into a log the
// shell opened for appending they append, and the file behind them is never
// replaced, whether or not replacing is allowed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "placement_calls.h"

namespace velmic::test {
namespace {

const Bytes kOldLines{'o', 'l', 'd', '\n'};
const Bytes kNew{'n', 'e', 'w', '\n'};

struct DescriptorCase {
    const char* name;
    // Takes the descriptor as an argument because its number is known only once the test has
    // opened the log.
    std::function<std::string(int fd)> nameFor;
};

class DescriptorNameTest : public testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorNameTest, AppendsToALogAndNeverReplacesIt) {
    // Each policy gets its own directory and a fresh log, so the second pass can't see lines the
    // first one appended.
    for (const Replace replace : {Replace::Never, Replace::Allowed}) {
        ScratchDir dir;
        const std::string log = dir.file("log");
        writeFileBytes(log, kOldLines);
        struct stat before {};
        ASSERT_EQ(::stat(log.c_str(), &before), 0);
        // O_APPEND belongs to this open descriptor. A fresh open of the same file without it would
        // start at offset 0 and write "new" over "old", which the content check below would show.
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        SystemFileSystem files;

        const OutputRun run = writeOutput(files, GetParam().nameFor(fd), {replace, Flush::Always, {}}, kNew);
        ::close(fd);

        EXPECT_EQ(run.created, OutputStatus::Ready);
        EXPECT_EQ(run.committed, OutputStatus::Ready);
        Bytes expected = kOldLines;
        expected.insert(expected.end(), kNew.begin(), kNew.end());
        EXPECT_EQ(readFileBytes(log), expected);
        struct stat after {};
        ASSERT_EQ(::stat(log.c_str(), &after), 0);
        // The same inode number shows the log is still the same file. A new file renamed over it
        // could hold the right bytes and pass the content check, yet the shell's descriptor would
        // go on pointing at the old one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        // No temporary file may be left beside the log either.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"log"});
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DescriptorNameTest, testing::Values(
    DescriptorCase{"dev_fd", [](int fd) { return "/dev/fd/" + std::to_string(fd); }},
    DescriptorCase{"proc_self_fd", [](int fd) { return "/proc/self/fd/" + std::to_string(fd); }},
    DescriptorCase{"proc_thread_self_fd", [](int fd) { return "/proc/thread-self/fd/" + std::to_string(fd); }},
    DescriptorCase{"proc_own_pid_fd", [](int fd) { return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd); }}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(DescriptorNameTest, StandardNamesStandForTheirDescriptors) {
    EXPECT_EQ(descriptorNamed("/dev/stdin"), 0);
    EXPECT_EQ(descriptorNamed("/dev/stdout"), 1);
    EXPECT_EQ(descriptorNamed("/dev/stderr"), 2);
    EXPECT_EQ(descriptorNamed("/dev/fd/17"), 17);
    // The number must be there and must run to the end of the name: an empty one, or digits
    // followed by a letter, names no descriptor.
    EXPECT_EQ(descriptorNamed("/dev/fd/"), std::nullopt);
    EXPECT_EQ(descriptorNamed("/dev/fd/1x"), std::nullopt);
    EXPECT_EQ(descriptorNamed("/dev/stdout2"), std::nullopt);
    // Another process's descriptors are not ours, so a /proc/N name counts only when N is our own
    // process id. The test may itself run as process 1, as it can in a container, and then the
    // name does stand for descriptor 1.
    EXPECT_EQ(descriptorNamed("/proc/1/fd/1"), ::getpid() == 1 ? std::optional<int>(1) : std::nullopt);
}

// Following the link would open the log afresh, and replacing it would
// lose its lines.
TEST(DescriptorNameTest, LinkToADescriptorIsRefused) {
    ScratchDir dir;
    const std::string log = dir.file("log");
    writeFileBytes(log, kOldLines);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    // Both targets lead to the same open log. The link is removed at the end of each pass, since
    // symlink fails on a name that exists.
    for (const std::string& target : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        const std::string link = dir.file("out");
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        SystemFileSystem files;
        // Replacing is allowed here, so the refusal comes from what the link points to and not
        // from the name being taken.
        EXPECT_EQ(writeOutput(files, link, {Replace::Allowed, Flush::Never, {}}, kNew).created, OutputStatus::Failed)
            << target;
        EXPECT_EQ(readFileBytes(log), kOldLines);
        ::unlink(link.c_str());
    }
    ::close(fd);
}

TEST(DescriptorNameTest, NotOpenForWritingCannotBeCreated) {
    ScratchDir dir;
    writeFileBytes(dir.file("input"), kOldLines);
    const int readOnly = ::open(dir.file("input").c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    // Duplicating and closing at once yields a number that was just valid and now has no open file
    // behind it.
    const int closed = ::dup(readOnly);
    ::close(closed);
    SystemFileSystem files;
    // Refusal has to come at creation, before there is anything to write: one descriptor is open
    // for reading only, the other is not open at all.
    EXPECT_EQ(files.createOutput("/dev/fd/" + std::to_string(readOnly), {}).status, OutputStatus::Failed);
    EXPECT_EQ(files.createOutput("/dev/fd/" + std::to_string(closed), {}).status, OutputStatus::Failed);
    ::close(readOnly);
    EXPECT_EQ(readFileBytes(dir.file("input")), kOldLines);
}

}  // namespace
}  // namespace velmic::test
