// The program's message loop, which also hears an event set from outside
// the window (a stop request) while it waits.
#pragma once

#include <windows.h>

#include <functional>

namespace velmic {

// Handles the thread's messages until WM_QUIT and returns its exit code.
// While it waits it also wakes when wake (if not null) is set, and calls
// onWake on this thread, which must reset it. Inside a modal dialog's or
// box's own loop, the event waits until that loop returns here.
int runMessageLoop(HANDLE wake, const std::function<void()>& onWake);

}  // namespace velmic
