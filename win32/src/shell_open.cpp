#include "shell_open.h"

#include <shellapi.h>

#include <optional>

#include "files/utf16.h"

namespace velmic {

void openWithShell(HWND owner, const std::string& address) {
    const std::optional<std::wstring> wide = utf16Of(address);
    if (!wide) return;
    ShellExecuteW(owner, nullptr, wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velmic
