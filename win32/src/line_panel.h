// A panel used as a line: a thin child window drawn with a lowered outer
// bevel. It can hold the keyboard focus, which the arrow keys bring to it.
#pragma once

#include <windows.h>

namespace velmic {

// A child of parent, shown; throws std::runtime_error when refused.
HWND createLinePanel(HWND parent, int id);

}  // namespace velmic
