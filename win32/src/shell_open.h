// Addresses opened by the system shell.
#pragma once

#include <windows.h>

#include <string>

namespace velmic {

// Asks the shell to open address (UTF-8) with its default action, owned by
// owner. Whatever comes of it is the shell's to tell: nothing is reported.
void openWithShell(HWND owner, const std::string& address);

}  // namespace velmic
