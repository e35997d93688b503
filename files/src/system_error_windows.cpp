// Windows's GetLastError() and its words.
#include <windows.h>

#include "files/utf16.h"
#include "system_error_words.h"

namespace velmic {

SystemError lastSystemError() { return SystemError::windows(static_cast<std::uint32_t>(::GetLastError())); }

namespace detail {

std::string systemWords(const SystemError& error) {
    if (error.numbering != SystemError::Numbering::Windows) return {};
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the call allocate the text and store its address here,
    // which is why the address of this pointer is passed, cast; the buffer must then be released
    // with LocalFree.
    wchar_t* words = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(error.code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                         reinterpret_cast<LPWSTR>(&words), 0, nullptr);
    if (length == 0 || words == nullptr) return {};
    // Converted before LocalFree, because the view only borrows the buffer.
    std::string utf8 = utf8Of(std::wstring_view(words, length));
    ::LocalFree(words);
    return utf8;
}

}  // namespace detail
}  // namespace velmic
