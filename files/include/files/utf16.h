// Windows only: text is UTF-8 inside Velmic and UTF-16 at Windows' calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmic {

// A name or other text that must stay exact: nothing for bytes that are not
// UTF-8.
std::optional<std::wstring> utf16Of(std::string_view utf8);

// Text to show: bytes that are not UTF-8 become U+FFFD.
std::wstring utf16Text(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string utf8Of(std::wstring_view utf16);

}  // namespace velmic
