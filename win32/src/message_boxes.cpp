#include "message_boxes.h"

#include <string>

#include "files/utf16.h"
#include "screen_placement.h"

namespace velmic {
namespace {

// The system places a box over its owner. A hook on this thread hears of
// the box's first activation, before it is drawn, and moves it to the centre
// of the screen; a hook procedure has no context, so the hook lives in the
// thread's own variable while one box is shown.
thread_local HHOOK boxPlacementHook = nullptr;

LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = boxPlacementHook;
    if (code == HCBT_ACTIVATE) {
        centreOnScreen(reinterpret_cast<HWND>(wParam));
        UnhookWindowsHookEx(hook);
        boxPlacementHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void showMessageBox(HWND owner, const MessageBoxSetup& box) {
    const std::wstring caption = utf16Text(box.caption);
    const std::wstring text = utf16Text(box.text);
    const UINT icon = box.kind == MessageBoxSetup::Kind::Error ? MB_ICONERROR : 0;
    if (boxPlacementHook == nullptr)
        boxPlacementHook = SetWindowsHookExW(WH_CBT, placeBox, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon);
    if (boxPlacementHook != nullptr) {
        UnhookWindowsHookEx(boxPlacementHook);
        boxPlacementHook = nullptr;
    }
}

}  // namespace velmic
