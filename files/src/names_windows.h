// Names as Windows takes them: UTF-8 in Velmic, UTF-16 at the calls, and
// the names Windows treats as something other than a file.
#pragma once

#include <optional>
#include <string>

namespace velmic::detail {

// Whether Windows would take name for a file of that name, in every part:
// no device (CON, NUL, COM1, LPT1, CONOUT$ and the rest, with or without an
// extension), no reserved character (< > " | ? * or a control character),
// no colon but a drive's (a colon names an alternate stream), and no part
// ending in a dot or a space, which Windows silently drops.
bool isPlainFileName(const std::string& name);

// The absolute UTF-16 form of name for Windows' calls, with the \\?\ prefix
// where it is longer than the old limit of 260 characters; nothing for a
// name that is not plain, with ERROR_INVALID_NAME as the last error.
std::optional<std::wstring> windowsPath(const std::string& name);

// An absolute path with the \\?\ prefix where it needs it.
std::wstring extendedIfLong(const std::wstring& fullPath);

// The folder part of an absolute Windows path and its last part.
std::wstring folderOfPath(const std::wstring& path);
std::wstring lastPartOf(const std::wstring& path);

}  // namespace velmic::detail
