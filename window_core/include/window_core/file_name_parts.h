// The parts of a file name (UTF-8) as the system that holds the file reads
// them: folders end at "/", and on Windows at "\" too.
#pragma once

#include <string>
#include <string_view>

namespace velmic {

// What follows the last folder separator.
std::string_view lastPartOf(std::string_view fileName);

// What follows the last dot of the last part, without the dot; empty when
// it has no dot.
std::string extensionOf(std::string_view fileName);

// Whether the name ends in ".bmp", in any case.
bool namesBitmap(std::string_view fileName);

}  // namespace velmic
