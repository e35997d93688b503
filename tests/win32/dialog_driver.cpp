/*
 * Runs a test's steps on a second thread and gives them the means to find and read the windows of
 * the first. waitFor polls a condition, and waitForWindow builds on it to search a thread's
 * top-level windows by caption. The enumeration callbacks get a pointer to a local of their caller
 * through the LPARAM; the enumeration is over before that local goes. The descendant searches take
 * the list from descendantsOf and stop at the first window that fits.
 */
#include "dialog_driver.h"

#include <cstdlib>

namespace velmic {

DialogDriver::DialogDriver(std::function<void()> steps) {
    // Read on the maker's thread: inside the lambda the same call would give the new thread's
    // desktop.
    const HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
    m_thread = std::thread([desktop, steps = std::move(steps)] {
        // Windows are found only on the thread's own desktop.
        SetThreadDesktop(desktop);
        steps();
    });
}

// Blocks until steps returns, so steps must end by itself, and what it refers to must outlive the
// driver.
DialogDriver::~DialogDriver() { m_thread.join(); }

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        // Asked before the clock is, so done() runs at least once, even with a timeout of 0.
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(20);
    }
}

namespace {

struct Search {
    const std::wstring* caption;
    HWND found;
};

BOOL CALLBACK matchCaption(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (IsWindowVisible(window) && textOf(window) == *search->caption) {
        search->found = window;
        // FALSE ends the enumeration, so found holds the first match.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collect(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

bool hasWindow(DWORD thread, const std::wstring& caption) {
    Search search{&caption, nullptr};
    EnumThreadWindows(thread, matchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
}

HWND waitForWindow(DWORD thread, const std::wstring& caption, int timeoutMs) {
    Search search{&caption, nullptr};
    waitFor(
        [&] {
            EnumThreadWindows(thread, matchCaption, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

std::wstring textOf(HWND window) {
    // One more than the length, for the closing zero. The length may be reported too high, so the
    // text is then cut to what was copied: "OK" gets 3 places and ends with 2.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

std::vector<HWND> descendantsOf(HWND parent) {
    std::vector<HWND> windows;
    EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND descendantWithText(HWND parent, const std::wstring& text) {
    for (HWND window : descendantsOf(parent)) {
        if (textOf(window) == text) return window;
    }
    return nullptr;
}

HWND descendantOfClass(HWND parent, const std::wstring& className) {
    for (HWND window : descendantsOf(parent)) {
        if (classOf(window) == className) return window;
    }
    return nullptr;
}

RECT rectInParent(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, hence the 2; nullptr says that they come in screen
    // coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool centredOnScreen(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Compares the gaps on opposite sides. A frame 325 wide on a screen of 1920 leaves 1595, which
    // cannot be halved: gaps of 797 and 798 differ by 1 and pass.
    return std::abs((frame.left - screen.left) - (screen.right - frame.right)) <= 1 &&
           std::abs((frame.top - screen.top) - (screen.bottom - frame.bottom)) <= 1;
}

std::vector<COLORREF> drawn(HFONT font, const std::wstring& text) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made to match the screen and not dc, since a new memory DC holds a monochrome bitmap and
    // would give another like it.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 40);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    RECT area{0, 0, 120, 40};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 2, 2, text.c_str(), static_cast<int>(text.size()));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    // A bitmap cannot be deleted while a DC holds it, so the old objects go back first. The font
    // stays the caller's to delete.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

OwnerWindow::OwnerWindow()
    : m_window(CreateWindowExW(0, L"STATIC", L"Dialog owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {}

OwnerWindow::~OwnerWindow() { DestroyWindow(m_window); }

}  // namespace velmic
