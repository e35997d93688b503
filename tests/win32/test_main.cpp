// The window tests' entry: their windows live on a desktop of their own.
//
// Wine gives a desktop the display driver its first process found, and the
// project's Wine prefix is started without a display, so its default
// desktop can show no window. A new desktop is started by a process that
// has the display this program was given: Wine shows it as one X window
// (a "virtual desktop", 800 x 600 unless the prefix says otherwise).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::wstring name = L"velmic-tests-" + std::to_wstring(GetCurrentProcessId());
    const HDESK desktop = CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    if (desktop == nullptr || !SetThreadDesktop(desktop)) {
        std::fprintf(stderr, "No desktop for the window tests (error %lu)\n", GetLastError());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
