#include "win32/program_icon.h"

#include "win32/resources.h"

namespace velmic {

HICON loadProgramIcon(int size) {
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_VELMIC), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

}  // namespace velmic
