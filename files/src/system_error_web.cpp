// The page's errors in POSIX's numbering: the browser's refusals are
// turned into errno values where they are met (web/browser_files.js), and
// the C library of the page words them.
#include <cerrno>
#include <cstring>

#include "system_error_words.h"

namespace velmic {

SystemError lastSystemError() { return SystemError::posix(errno); }

namespace detail {

// The page has one thread, so strerror's own buffer serves.
std::string systemWords(const SystemError& error) {
    if (error.numbering != SystemError::Numbering::Posix) return {};
    const char* words = std::strerror(static_cast<int>(error.code));
    return words ? words : "";
}

}  // namespace detail
}  // namespace velmic
