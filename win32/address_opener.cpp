#include "win32/address_opener.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "velmic/utf16.h"

namespace velmic {

void ShellAddressOpener::open(const std::string& address) {
    // Only a whole, well-formed text reaches the shell.
    const std::optional<std::wstring> wide = utf16Of(address);
    if (!wide) return;
    ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace velmic
