// Driving the system's modal dialogs from a test: while the test's thread
// sits in a dialog's own message loop, a second thread on the same desktop
// finds the dialog, reads it and presses its buttons through messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace velmic {

// Runs steps on a thread of its own, on the desktop of the thread that makes
// it; joined when it goes. Steps record what they see for the test's thread
// to check.
class DialogDriver {
public:
    explicit DialogDriver(std::function<void()> steps);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

private:
    std::thread m_thread;
};

// Polls until done() holds, for at most timeoutMs; returns whether it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

// The visible top-level window of thread with that caption, waited for;
// nullptr when none came.
HWND waitForWindow(DWORD thread, const std::wstring& caption, int timeoutMs = 10000);
// Whether any top-level window of thread has that caption.
bool hasWindow(DWORD thread, const std::wstring& caption);

std::wstring textOf(HWND window);
std::wstring classOf(HWND window);
// Every window below parent, depth first.
std::vector<HWND> descendantsOf(HWND parent);
// The first one whose text is text; nullptr when none.
HWND descendantWithText(HWND parent, const std::wstring& text);
// The first one of that window class; nullptr when none.
HWND descendantOfClass(HWND parent, const std::wstring& className);
// control's rectangle in its parent's client area.
RECT rectInParent(HWND control);
// Whether window's frame is in the middle of its monitor, to a pixel.
bool centredOnScreen(HWND window);

// text drawn in font, black on white, as pixels: where the font and the
// faces linked to it lack the letters, two texts of as many letters come
// out alike, as rows of boxes.
std::vector<COLORREF> drawn(HFONT font, const std::wstring& text);

// A plain visible top-level window to own the dialogs, destroyed when it goes.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND handle() const { return m_window; }

private:
    HWND m_window;
};

}  // namespace velmic
