// Lists the visible top-level windows of the desktop it runs on, for the
// scripts that drive velmic.exe under Wine with X tools, which see a Wine
// desktop as one window: each window's title, its frame and its client area
// in screen coordinates, one window a line, after the screen's size.
//
//   velmic_window_probe OUTPUT
//
// Lines, fields separated by tabs:
//   screen WIDTH HEIGHT
//   window TITLE LEFT TOP RIGHT BOTTOM CLIENT_LEFT CLIENT_TOP CLIENT_WIDTH CLIENT_HEIGHT
#include <windows.h>

#include <cstdio>
#include <string>

#include "files/utf16.h"

namespace {

BOOL CALLBACK noteWindow(HWND window, LPARAM output) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    RECT frame{};
    RECT client{};
    POINT origin{0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::fprintf(reinterpret_cast<FILE*>(output), "window\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n",
                 velmic::utf8Of(title).c_str(), frame.left, frame.top, frame.right, frame.bottom, origin.x, origin.y,
                 client.right, client.bottom);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmic_window_probe OUTPUT\n");
        return 2;
    }
    // Pixels as the windows are laid out, not scaled for a program unaware of DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    FILE* output = std::fopen(argv[1], "wb");
    if (!output) return 1;
    std::fprintf(output, "screen\t%d\t%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EnumWindows(noteWindow, reinterpret_cast<LPARAM>(output));
    return std::fclose(output) == 0 ? 0 : 1;
}
