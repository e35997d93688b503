// The window tests' entry: they run on a desktop of their own.
//
// Wine binds a desktop to the display driver of the process that started
// it, and the project's Wine prefix starts without a display, so its
// default desktop can show no window; and a process picks its driver once,
// from the desktop it starts on, before main() (the common controls' DLL
// looks at the screen as it loads). So the program starts itself again on
// a new desktop, which Wine then starts with the display this program was
// given, showing it as one X window (a "virtual desktop", 800 x 600 unless
// the prefix says otherwise), and returns what that run returns.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kDesktopVariable[] = L"VELMIC_TEST_DESKTOP";

int runOnOwnDesktop() {
    const std::wstring name = L"velmic-tests-" + std::to_wstring(GetCurrentProcessId());
    const HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr) {
        std::fprintf(stderr, "No desktop for the window tests (error %lu)\n", GetLastError());
        return 1;
    }
    SetEnvironmentVariableW(kDesktopVariable, name.c_str());
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = const_cast<wchar_t*>(name.c_str());
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "The window tests cannot start on their desktop (error %lu)\n", GetLastError());
        CloseDesktop(desktop);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseDesktop(desktop);
    return static_cast<int>(status);
}

// A crash ends the run at once with a word: under Wine it would otherwise
// wait for a person to answer the debugger's window.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception) {
    std::fprintf(stderr, "Crashed: exception %08lx at %p\n", exception->ExceptionRecord->ExceptionCode,
                 exception->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
    if (GetEnvironmentVariableW(kDesktopVariable, nullptr, 0) == 0) return runOnOwnDesktop();
    SetUnhandledExceptionFilter(&reportCrash);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
