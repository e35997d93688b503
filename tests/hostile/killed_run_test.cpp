// A run killed outright (SIGKILL, a power cut of the process) while it
// writes leaves nothing behind: on ext4 and tmpfs the output has no name
// until it is complete, and a file it was to replace is left as it was. The
// command-line tool stops cleanly on Ctrl-C, termination and a closed
// terminal. Both the tool and the window are signalled as real processes,
// once they have shown that they are writing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "bmp_fixture.h"

extern char** environ;

namespace velmic::test {
namespace {

// A 24-bit picture of 16384 x 21846 pixels: just over 1 GiB, sparse, so
// that the run lasts long enough to be killed midway and costs no disk.
constexpr std::uint32_t kWidth = 16384;
constexpr std::uint32_t kHeight = 21846;
constexpr int kSignLimitMilliseconds = 60'000;

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void writeSparseCarrier(const std::string& path) {
    Bytes header = makeBmp({1, 1});
    header.resize(54);
    const std::uint32_t pixels = kWidth * 3 * kHeight;
    put32(header, 2, 54 + pixels);
    put32(header, 18, kWidth);
    put32(header, 22, kHeight);
    put32(header, 34, pixels);
    writeFileBytes(path, header);
    if (::truncate(path.c_str(), 54 + static_cast<off_t>(pixels)) != 0) throw std::runtime_error("cannot grow " + path);
}

// A process started with one of its standard streams on a channel the test
// reads, and killed when the test is done with it.
class WatchedProcess {
public:
    WatchedProcess(const std::string& program, const std::vector<std::string>& args, int watchedStream) {
        openChannel(watchedStream);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const int other = watchedStream == STDOUT_FILENO ? STDERR_FILENO : STDOUT_FILENO;
        posix_spawn_file_actions_addopen(&actions, other, "/dev/null", O_WRONLY, 0);
        if (m_terminal.empty()) {
            posix_spawn_file_actions_adddup2(&actions, m_childEnd, watchedStream);
        } else {
            posix_spawn_file_actions_addopen(&actions, watchedStream, m_terminal.c_str(), O_RDWR | O_NOCTTY, 0);
        }
        std::vector<std::string> storage = args;
        storage.insert(storage.begin(), program);
        std::vector<char*> argv;
        for (auto& argument : storage) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int error = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (m_childEnd >= 0) ::close(m_childEnd);
        if (error != 0) throw std::runtime_error("cannot start " + program);
    }
    ~WatchedProcess() {
        stop(SIGKILL);
        ::close(m_readEnd);
    }
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    pid_t pid() const { return m_pid; }

    // Reads the watched stream until sign is seen; false if the stream ends
    // first or nothing comes for a minute.
    bool waitForSign(const std::string& sign) {
        std::string seen;
        while (seen.find(sign) == std::string::npos) {
            pollfd ready{m_readEnd, POLLIN, 0};
            if (::poll(&ready, 1, kSignLimitMilliseconds) <= 0) return false;
            char buffer[256];
            const ssize_t got = ::read(m_readEnd, buffer, sizeof buffer);
            if (got <= 0) return false;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    // The names the process's descriptors lead to.
    std::vector<std::string> openFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/fd")) {
            std::error_code error;
            const auto target = std::filesystem::read_symlink(entry.path(), error);
            if (!error) names.push_back(target.string());
        }
        return names;
    }

    // Sends the signal and waits for the process to end; its wait status.
    int stop(int signal) {
        if (m_pid <= 0) return -1;
        ::kill(m_pid, signal);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }

private:
    // Standard error goes to a terminal, where the tool draws its progress
    // bar; standard output to a pipe.
    void openChannel(int watchedStream) {
        if (watchedStream == STDERR_FILENO) {
            m_readEnd = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (m_readEnd < 0 || ::grantpt(m_readEnd) != 0 || ::unlockpt(m_readEnd) != 0)
                throw std::runtime_error("no terminal to watch");
            m_terminal = ::ptsname(m_readEnd);
            return;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe to watch");
        m_readEnd = ends[0];
        m_childEnd = ends[1];
    }

    pid_t m_pid = -1;
    int m_readEnd = -1;
    int m_childEnd = -1;
    std::string m_terminal;
};

struct KillCase {
    const char* name;
    const char* folder;  // the file system written to
    bool window;
    int signal;
    bool replacing;  // the output's name has a file already
};

class KilledRunTest : public testing::TestWithParam<KillCase> {};

TEST_P(KilledRunTest, LeavesNothingBehind) {
    const KillCase& row = GetParam();
    if (!std::filesystem::is_directory(row.folder)) GTEST_SKIP() << row.folder << " is not here";
    ScratchDir dir(row.folder);
    const std::string carrier = dir.file("carrier.bmp");
    const std::string message = dir.file("message.bin");
    writeSparseCarrier(carrier);
    writeFileBytes(message, patternBytes(64 * 1024));
    const std::string output = dir.file("hidden.bmp");
    const Bytes previous{'o', 'l', 'd'};
    if (row.replacing) writeFileBytes(output, previous);
    const auto before = dir.entries();
    std::vector<std::string> cliArgs{"hide", carrier, message, "-o", output};
    if (row.replacing) cliArgs.push_back("--force");

    WatchedProcess run = row.window ? WatchedProcess(VELMIC_WINDOW_RUNNER, {carrier, message, output}, STDOUT_FILENO)
                                    : WatchedProcess(VELMIC_CLI_PROGRAM, cliArgs, STDERR_FILENO);
    ASSERT_TRUE(run.waitForSign(row.window ? "writing" : "Hiding [")) << "the run never showed that it writes";
    // The output it is writing is open, and has no name in the folder.
    bool writingUnnamed = false;
    for (const std::string& open : run.openFiles())
        writingUnnamed = writingUnnamed || open.rfind(dir.path() + "/#", 0) == 0;
    EXPECT_TRUE(writingUnnamed) << "no unnamed output open in " << dir.path();
    const int status = run.stop(row.signal);

    if (row.signal == SIGKILL) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run ended before it was killed";
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "the tool did not stop by itself";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "a cancelled run is a failure";
    }
    EXPECT_EQ(dir.entries(), before);
    if (row.replacing) {
        EXPECT_EQ(readFileBytes(output), previous);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, KilledRunTest, testing::Values(
    KillCase{"tool_on_ext4", "/tmp", false, SIGKILL, false},
    KillCase{"tool_on_tmpfs", "/dev/shm", false, SIGKILL, false},
    KillCase{"tool_replacing_on_ext4", "/tmp", false, SIGKILL, true},
    KillCase{"window_on_ext4", "/tmp", true, SIGKILL, false},
    KillCase{"window_on_tmpfs", "/dev/shm", true, SIGKILL, false},
    KillCase{"window_replacing_on_tmpfs", "/dev/shm", true, SIGKILL, true},
    KillCase{"tool_interrupted", "/tmp", false, SIGINT, true},
    KillCase{"tool_terminated", "/tmp", false, SIGTERM, false},
    KillCase{"tool_hung_up", "/dev/shm", false, SIGHUP, true}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic::test
