// The program icon, from velmic.exe's resources.
#pragma once

#include <windows.h>

namespace velmic {

// The program icon at size x size pixels (the nearest the resource holds,
// scaled), a new icon the caller destroys; nullptr in a program without it.
HICON loadProgramIcon(int size);

}  // namespace velmic
