// The program icon from velmic.exe's resources, at the size it is drawn.
#pragma once

#include <windows.h>

namespace velmic {

// The icon in module at size x size pixels, the resource's picture nearest
// that size scaled to it; a new icon the caller destroys, nullptr when
// module has none.
HICON loadProgramIcon(HMODULE module, int size);

// The running program's own.
HICON programIcon(int size);

}  // namespace velmic
