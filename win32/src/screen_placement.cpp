#include "screen_placement.h"

#include <algorithm>

namespace velmic {

POINT centredCorner(HWND window, SIZE size) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return {0, 0};
    const RECT& screen = monitor.rcMonitor;
    return {screen.left + std::max(0L, (screen.right - screen.left - size.cx) / 2),
            screen.top + std::max(0L, (screen.bottom - screen.top - size.cy) / 2)};
}

void centreOnScreen(HWND window) {
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    const POINT corner = centredCorner(window, {frame.right - frame.left, frame.bottom - frame.top});
    SetWindowPos(window, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace velmic
