#include "files/utf16.h"

#include <windows.h>

namespace velmic {
namespace {

std::optional<std::wstring> converted(std::string_view utf8, DWORD flags) {
    if (utf8.empty()) return std::wstring();
    const int size = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring utf16(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), static_cast<int>(utf8.size()), utf16.data(), size);
    return utf16;
}

}  // namespace

std::optional<std::wstring> utf16Of(std::string_view utf8) { return converted(utf8, MB_ERR_INVALID_CHARS); }

std::wstring utf16Text(std::string_view utf8) { return converted(utf8, 0).value_or(std::wstring()); }

std::string utf8Of(std::wstring_view utf16) {
    if (utf16.empty()) return std::string();
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

}  // namespace velmic
