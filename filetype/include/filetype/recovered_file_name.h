// The name proposed for a file recovered from a carrier.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmic {

// The carrier's file name without its folder and its last extension, with
// the recovered file's extension (given without the dot) in its place:
// "pictures/holiday.bmp" and "pdf" give "holiday.pdf". Without an extension
// the bare base name, "holiday".
std::string recoveredFileName(const std::string& carrierName, const std::optional<std::string>& extension);

// A proposal must never lead to replacing a file the user did not name: the
// path itself when nothing has that name, otherwise the first of
// "holiday-2.pdf", "holiday-3.pdf", ... (in the same folder) that nothing
// has; nothing when each of the first hundred is taken.
std::optional<std::string> firstFreeName(const std::string& path, const std::function<bool(const std::string&)>& taken);

}  // namespace velmic
