// The system's own words for an error, as each platform gives them.
#pragma once

#include <string>

#include "files/system_error.h"

namespace velmic::detail {

// The platform's sentence for error (strerror on POSIX, FormatMessageW on
// Windows, as UTF-8); empty for a numbering this platform does not know.
std::string systemWords(const SystemError& error);

}  // namespace velmic::detail
