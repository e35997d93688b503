#include "names_windows.h"

#include "files/utf16.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace velmic::detail {
namespace {

// Longer paths need the \\?\ prefix; a folder's path is limited to 12 less,
// to leave room for an 8.3 name inside it.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Windows reads a device in the part before the first dot, spaces trimmed;
// COM and LPT take the superscript digits ¹ ² ³ too.
bool isDeviceName(std::string_view part) {
    std::string base = upperAscii(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    static constexpr std::array<std::string_view, 6> kDevices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) return true;
    if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0)) return false;
    const std::string number = base.substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
           number == "\xC2\xB2" || number == "\xC2\xB3";
}

bool isPlainPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return true;
    if (part.back() == '.' || part.back() == ' ') return false;
    for (const char c : part) {
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    }
    return !isDeviceName(part);
}

}  // namespace

bool isPlainFileName(const std::string& name) {
    std::string_view rest(name);
    // A drive ("C:") is the one place a colon belongs.
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) rest.remove_prefix(2);
    // A name written in Windows' long form itself is refused: that form
    // passes a name to the file system unchecked, past every test below.
    // Velmic makes the long form of an ordinary name where it is needed.
    if (rest.rfind("\\\\?\\", 0) == 0) return false;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\\/");
        if (!isPlainPart(rest.substr(0, end))) return false;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return !name.empty();
}

std::optional<std::wstring> windowsPath(const std::string& name) {
    const std::optional<std::wstring> wide = isPlainFileName(name) ? utf16Of(name) : std::nullopt;
    if (!wide) {
        ::SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    const DWORD size = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return std::nullopt;
    full.resize(length);
    return extendedIfLong(full);
}

std::wstring extendedIfLong(const std::wstring& fullPath) {
    if (fullPath.size() < kShortPathLimit || fullPath.rfind(L"\\\\?\\", 0) == 0) return fullPath;
    if (fullPath.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

std::wstring folderOfPath(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring lastPartOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace velmic::detail
