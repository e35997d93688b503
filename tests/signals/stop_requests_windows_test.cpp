// Requests to stop as the console's events: the first is heard and waits
// for the work to act on it; a second ends the process at once, removing
// the files it had not finished. The events are real: the test's processes
// send Ctrl-C to their own console with GenerateConsoleCtrlEvent. Wine
// delivers Ctrl-C that way but not Ctrl-Break, nor a console's closing.
#include <windows.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "bmp_fixture.h"
#include "files/leftover_names.h"
#include "files/utf16.h"
#include "signals/stop_requests.h"
#include "test_program_again.h"

namespace velmic::test {
namespace {

namespace fs = std::filesystem;

bool signalled(std::intptr_t handle, DWORD milliseconds) {
    return ::WaitForSingleObject(reinterpret_cast<HANDLE>(handle), milliseconds) == WAIT_OBJECT_0;
}

// A console of the process's own, so that its events reach no other.
void ownConsole() {
    ::FreeConsole();
    ::AllocConsole();
}

TEST(StopRequestsWindowsTest, FirstRequestIsHeardAndWakesOnce) {
    ownConsole();
    StopRequests requests;
    EXPECT_FALSE(requests.requested());
    EXPECT_FALSE(signalled(requests.wakeHandle(), 0));

    ASSERT_TRUE(::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));

    // The handler runs on a thread Windows starts for the event.
    ASSERT_TRUE(signalled(requests.wakeHandle(), 10000));
    EXPECT_TRUE(requests.requested());
    EXPECT_EQ(requests.request(), SIGINT);
    requests.acknowledge();
    EXPECT_FALSE(signalled(requests.wakeHandle(), 0));
}

TEST(StopRequestsWindowsTest, OnlyOneListensAtATime) {
    StopRequests requests;
    EXPECT_THROW(StopRequests(), std::logic_error);
}

TEST(StopRequestsWindowsTest, ListensAgainOnceTheFirstIsGone) {
    { const StopRequests first; }
    const StopRequests second;
    EXPECT_FALSE(second.requested());
}

// The second request while the first is unanswered, in a process of its
// own: it ends as Windows ends a process on Ctrl-C, and the files it
// remembered as unfinished are gone while the one it forgot stays.
constexpr char kChildFolder[] = "VELMIC_STOP_CHILD_FOLDER";

TEST(StopRequestsWindowsTest, TwiceAskedChild) {
    const char* folder = std::getenv(kChildFolder);
    if (folder == nullptr) GTEST_SKIP() << "run by SecondRequestRemovesUnfinishedFilesAndEnds";
    const std::string unfinishedName = std::string(folder) + "\\unfinished";
    const std::string forgottenName = std::string(folder) + "\\forgotten";
    std::ofstream(fs::u8path(unfinishedName)).put('u');
    std::ofstream(fs::u8path(forgottenName)).put('f');
    const LeftoverName unfinished(utf16Text(unfinishedName));
    LeftoverName forgotten(utf16Text(forgottenName));
    forgotten.forget();
    const StopRequests requests;
    if (!::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) std::_Exit(2);
    if (!signalled(requests.wakeHandle(), 10000) || requests.request() != SIGINT) std::_Exit(3);
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::Sleep(10000);
    std::_Exit(4);  // not reached
}

TEST(StopRequestsWindowsTest, SecondRequestRemovesUnfinishedFilesAndEnds) {
    ScratchDir dir;
    // A console of its own: its Ctrl-C reaches no one else.
    const std::optional<DWORD> exitCode =
        runTestProgramAgain("*TwiceAskedChild", kChildFolder, dir.path(), CREATE_NEW_CONSOLE);
    ASSERT_TRUE(exitCode);
    EXPECT_EQ(*exitCode, 0xC000013Au);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"forgotten"});
}

}  // namespace
}  // namespace velmic::test
