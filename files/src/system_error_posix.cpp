// POSIX's errno and its words.
#include <cerrno>
#include <cstring>

#include "system_error_words.h"

namespace velmic {

SystemError lastSystemError() { return SystemError::posix(errno); }

namespace detail {

std::string systemWords(const SystemError& error) {
    if (error.numbering != SystemError::Numbering::Posix) return {};
    char buffer[256] = {};
    // The GNU strerror_r, which may answer with its own string.
    const char* words = ::strerror_r(static_cast<int>(error.code), buffer, sizeof buffer);
    return words ? words : "";
}

}  // namespace detail
}  // namespace velmic
