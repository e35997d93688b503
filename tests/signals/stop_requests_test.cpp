// Requests to stop: the first is heard and waits for the work to act on it;
// a second ends the process at once, removing the files it had not finished.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "bmp_fixture.h"
#include "files/leftover_names.h"
#include "files/system_file_system.h"
#include "placement_calls.h"
#include "signals/stop_requests.h"

namespace velmic::test {
namespace {

bool readable(std::intptr_t handle) {
    pollfd watched{static_cast<int>(handle), POLLIN, 0};
    return ::poll(&watched, 1, 0) == 1;
}

// Runs body in a child process and returns how the child ended: its exit
// status, or 1000 plus the signal that ended it.
int endingOfChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(StopRequestsTest, FirstRequestIsHeardAndWakesOnce) {
    StopRequests requests;
    EXPECT_FALSE(requests.requested());
    EXPECT_FALSE(readable(requests.wakeHandle()));

    ASSERT_EQ(::raise(SIGINT), 0);

    EXPECT_TRUE(requests.requested());
    EXPECT_EQ(requests.request(), SIGINT);
    EXPECT_TRUE(readable(requests.wakeHandle()));
    requests.acknowledge();
    EXPECT_FALSE(readable(requests.wakeHandle()));
}

TEST(StopRequestsTest, OnlyOneListensAtATime) {
    StopRequests requests;
    EXPECT_THROW(StopRequests(), std::logic_error);
}

// The second request while the first is unanswered: the process ends by
// that signal, and the files it remembered as unfinished are gone while
// the ones it forgot stay.
TEST(StopRequestsTest, SecondRequestRemovesUnfinishedFilesAndEnds) {
    ScratchDir dir;
    const int ending = endingOfChild([&] {
        const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
        ::close(::open(dir.file("unfinished").c_str(), O_CREAT | O_WRONLY, 0600));
        ::close(::open(dir.file("forgotten").c_str(), O_CREAT | O_WRONLY, 0600));
        const LeftoverName unfinished(folder, "unfinished");
        LeftoverName forgotten(folder, "forgotten");
        forgotten.forget();
        const StopRequests requests;
        ::raise(SIGTERM);
        if (!requests.requested()) ::_exit(2);
        ::raise(SIGTERM);
        ::_exit(3);  // not reached
    });

    EXPECT_EQ(ending, 1000 + SIGTERM);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"forgotten"});
}

struct DoubleStopCase {
    const char* name;
    Temporary temporary;
    bool replacing;
};

class DoubleStopOutputTest : public ::testing::TestWithParam<DoubleStopCase> {};

// An output half written when the second request comes: whatever the file
// system offers for its temporary file, nothing of it is left, and a file it
// was to replace is as it was.
TEST_P(DoubleStopOutputTest, LeavesNothingUnfinished) {
    const DoubleStopCase& row = GetParam();
    ScratchDir dir;
    const std::string target = dir.file("out.bin");
    const Bytes before{'o', 'l', 'd'};
    if (row.replacing) writeFileBytes(target, before);
    const auto entries = dir.entries();

    const int ending = endingOfChild([&] {
        RecordingCalls calls(row.temporary);
        SystemFileSystem files(calls);
        const StopRequests requests;
        OutputPolicy policy;
        policy.replace = row.replacing ? Replace::Allowed : Replace::Never;
        CreatedOutput output = files.createOutput(target, policy);
        if (!output.file) ::_exit(2);
        const Bytes half(4096, 'x');
        output.file->write(half.data(), half.size());
        ::raise(SIGINT);
        ::raise(SIGINT);
        ::_exit(3);  // not reached
    });

    EXPECT_EQ(ending, 1000 + SIGINT);
    EXPECT_EQ(dir.entries(), entries);
    if (row.replacing) {
        EXPECT_EQ(readFileBytes(target), before);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, DoubleStopOutputTest, ::testing::Values(
    DoubleStopCase{"unnamed_new", Temporary::Unnamed, false},
    DoubleStopCase{"named_new", Temporary::Named, false},
    DoubleStopCase{"named_replacing", Temporary::Named, true},
    DoubleStopCase{"without_links_new", Temporary::NamedWithoutLinks, false},
    DoubleStopCase{"without_links_replacing", Temporary::NamedWithoutLinks, true}
), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic::test
