// Where the program's windows appear.
#pragma once

#include <windows.h>

namespace velmic {

// Where a window of size, frame and all, has its top-left corner in the
// centre of the screen the window is on (the whole monitor, not only its
// work area); a window larger than the screen keeps its title bar on it.
POINT centredCorner(HWND window, SIZE size);

// Moves window there.
void centreOnScreen(HWND window);

}  // namespace velmic
