// Where the program's windows appear.
#pragma once

#include <windows.h>

namespace velmic {

// Moves window, frame and all, to the centre of the screen it is on (the
// whole monitor, not only its work area); a window larger than the screen
// keeps its title bar on it.
void centreOnScreen(HWND window);

}  // namespace velmic
