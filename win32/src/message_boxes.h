// The program's message boxes through the system's message box.
#pragma once

#include <windows.h>

#include "window_core/message_box.h"

namespace velmic {

// Shows the box over owner, centred on the screen, and returns once it is
// closed: one OK button, the box's caption, and the error icon for an error
// box, no icon otherwise.
void showMessageBox(HWND owner, const MessageBoxSetup& box);

}  // namespace velmic
