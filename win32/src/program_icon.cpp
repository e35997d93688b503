#include "win32/program_icon.h"

#include "win32/resources.h"

namespace velmic {

HICON loadProgramIcon(HMODULE module, int size) {
    return static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(IDI_VELMIC), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HICON programIcon(int size) { return loadProgramIcon(GetModuleHandleW(nullptr), size); }

}  // namespace velmic
