// The name proposed for a file recovered from a carrier.
#pragma once

#include <optional>
#include <string>

namespace velmic {

// The carrier's file name without its folder and its last extension, with
// the recovered file's extension (given without the dot) in its place:
// "pictures/holiday.bmp" and "pdf" give "holiday.pdf". Without an extension
// the bare base name, "holiday".
std::string recoveredFileName(const std::string& carrierName, const std::optional<std::string>& extension);

}  // namespace velmic
