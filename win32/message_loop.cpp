/*
 * Sleeps until the event or a message arrives, then empties the queue before sleeping again.
 */
#include "win32/message_loop.h"

namespace velmic {

int runMessageLoop(HANDLE wake, const std::function<void()>& onWake) {
    const DWORD handles = wake != nullptr ? 1 : 0;
    MSG message;
    for (;;) {
        // MWMO_INPUTAVAILABLE also wakes for input already seen but left in the queue, which would
        // otherwise wait for newer input.
        const DWORD woken = MsgWaitForMultipleObjectsEx(handles, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (handles == 1 && woken == WAIT_OBJECT_0) onWake();
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace velmic
