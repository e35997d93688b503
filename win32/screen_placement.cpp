#include "win32/screen_placement.h"

#include <algorithm>

namespace velmic {

void centreOnScreen(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& screen = monitor.rcMonitor;
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    const LONG left = screen.left + std::max(0L, (screen.right - screen.left - width) / 2);
    const LONG top = screen.top + std::max(0L, (screen.bottom - screen.top - height) / 2);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace velmic
