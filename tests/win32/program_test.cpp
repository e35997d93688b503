// velmic.exe itself: started with arguments, which it ignores, it shows its
// window centred with the design's client area, and ends with 0 when the
// window is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "files/utf16.h"
#include "window_fixture.h"

namespace velmic::test {
namespace {

// The test runs the built program as a separate process, polls that process's first thread for a
// visible top-level window, measures the window and then posts WM_CLOSE to it. A Found carries the
// state through the LPARAM of EnumThreadWindows: the test sets the thread, the callback sets the
// window, and a non-null window ends the polling. The exit code and the scratch directory are
// still checked when no window appeared.
struct Found {
    DWORD thread = 0;
    HWND window = nullptr;
};

// Returning FALSE stops the enumeration at the first match. A main window that exists but is still
// hidden is passed over, so a later poll can find it once it is shown.
BOOL CALLBACK findMainWindow(HWND window, LPARAM lParam) {
    auto* found = reinterpret_cast<Found*>(lParam);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (std::wstring(className) == L"VelmicMainWindow" && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

TEST(Program, IgnoresItsArgumentsShowsItsWindowAndEndsWithZero) {
    ScratchDir scratch;
    // A file named on the command line is neither opened nor changed.
    const std::string named = scratch.file("named.bmp");
    writeFileBytes(named, makeBmp({16, 16}));
    // Both paths are quoted so that a space in either does not split it into two arguments. The
    // string is a modifiable local because CreateProcessW may write into its command line buffer.
    std::wstring commandLine = L"\"" + utf16Of(VELMIC_PROGRAM).value() + L"\" \"" + utf16Text(named) + L"\" --help";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    Found found{process.dwThreadId};
    EXPECT_TRUE(pumpUntil([&] {
        EnumThreadWindows(found.thread, &findMainWindow, reinterpret_cast<LPARAM>(&found));
        return found.window != nullptr;
    }));
    if (found.window != nullptr) {
        EXPECT_EQ(windowText(found.window), L"Velmic");
        RECT client{};
        GetClientRect(found.window, &client);
        EXPECT_EQ(client.right, 547);
        EXPECT_EQ(client.bottom, 343);
        RECT frame{};
        GetWindowRect(found.window, &frame);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(found.window, MONITOR_DEFAULTTONEAREST), &monitor);
        const RECT& area = monitor.rcMonitor;
        // An odd remainder cannot be halved: a frame 563 wide on a 1920 wide monitor leaves 1357,
        // so margins of 678 and 679 count as centred.
        EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1);
        EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1);
        // Nothing was asked of the user: no dialog or box opened.
        EXPECT_EQ(GetWindow(found.window, GW_ENABLEDPOPUP), nullptr);
        PostMessageW(found.window, WM_CLOSE, 0, 0);
    }
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    // A program still running after 30 seconds is ended with 99, so it is not left behind and its
    // status cannot pass for 0.
    if (!ended) TerminateProcess(process.hProcess, 99);
    EXPECT_TRUE(ended);
    DWORD status = 99;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(readFileBytes(named), makeBmp({16, 16}));
    EXPECT_EQ(scratch.entries(), std::vector<std::string>{"named.bmp"});
}

}  // namespace
}  // namespace velmic::test
