// The program's message loop: it handles messages until WM_QUIT, and wakes
// for an event set from another thread, as a stop request sets it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "win32/message_loop.h"

namespace velmic::test {
namespace {

TEST(MessageLoop, EndsWithTheQuitMessagesCode) {
    int handled = 0;
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 5, 0, 0);
    PostQuitMessage(7);
    EXPECT_EQ(runMessageLoop(nullptr, [&] { ++handled; }), 7);
    EXPECT_EQ(handled, 0);
}

TEST(MessageLoop, WakesForTheEventOnItsOwnThreadOncePerSetting) {
    const HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(wake, nullptr);
    const DWORD loopThread = GetCurrentThreadId();
    int woken = 0;
    bool onLoopThread = true;
    std::thread setter([wake] {
        Sleep(50);
        SetEvent(wake);
    });
    const int code = runMessageLoop(wake, [&] {
        ++woken;
        onLoopThread = onLoopThread && GetCurrentThreadId() == loopThread;
        ResetEvent(wake);
        PostQuitMessage(3);
    });
    setter.join();
    EXPECT_EQ(code, 3);
    EXPECT_EQ(woken, 1);
    EXPECT_TRUE(onLoopThread);
    CloseHandle(wake);
}

}  // namespace
}  // namespace velmic::test
