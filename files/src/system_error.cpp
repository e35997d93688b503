// The words for the causes that users meet, the same on every system.
#include "files/system_error.h"

#include <cerrno>

#include "system_error_words.h"

namespace velmic {
namespace {

// What a cause means, whichever system reported it.
struct CommonCause {
    int posix;              // 0: none
    std::uint32_t windows;  // 0: none
    const char* words;
};

// The Windows numbers are GetLastError()'s, written out so that this table
// can be read and tested on any system.
constexpr CommonCause kCommonCauses[] = {
    {ENOSPC, 112, "no space left on the device"},  // ERROR_DISK_FULL
    {ENOSPC, 39, "no space left on the device"},   // ERROR_HANDLE_DISK_FULL
#ifdef EDQUOT
    {EDQUOT, 1295, "the disk quota is used up"},  // ERROR_DISK_QUOTA_EXCEEDED
#else
    {0, 1295, "the disk quota is used up"},
#endif
    {EROFS, 19, "read-only file system"},  // ERROR_WRITE_PROTECT
    {EACCES, 5, "permission denied"},      // ERROR_ACCESS_DENIED
    {EPERM, 0, "permission denied"},
    {ENOENT, 2, "no such file or folder"},                 // ERROR_FILE_NOT_FOUND
    {ENOENT, 3, "no such file or folder"},                 // ERROR_PATH_NOT_FOUND
    {ENOTDIR, 267, "a part of the path is not a folder"},  // ERROR_DIRECTORY
    {EISDIR, 0, "it is a folder"},
    {EEXIST, 80, "the name is taken"},                          // ERROR_FILE_EXISTS
    {EEXIST, 183, "the name is taken"},                         // ERROR_ALREADY_EXISTS
    {ENAMETOOLONG, 206, "the name is too long"},                // ERROR_FILENAME_EXCED_RANGE
    {EFBIG, 223, "the file is too large for the file system"},  // ERROR_FILE_TOO_LARGE
    {EIO, 1117, "input/output error"},                          // ERROR_IO_DEVICE
    {EIO, 23, "input/output error"},                            // ERROR_CRC
    {EIO, 29, "input/output error"},                            // ERROR_WRITE_FAULT
    {EIO, 30, "input/output error"},                            // ERROR_READ_FAULT
    {ETXTBSY, 32, "the file is in use by another program"},     // ERROR_SHARING_VIOLATION
    {EBUSY, 33, "the file is in use by another program"},       // ERROR_LOCK_VIOLATION
    {EMFILE, 4, "too many open files"},                         // ERROR_TOO_MANY_OPEN_FILES
    {ENOMEM, 8, "out of memory"},                               // ERROR_NOT_ENOUGH_MEMORY
    {ELOOP, 1921, "too many links to follow"},                  // ERROR_CANT_RESOLVE_FILENAME
    {EXDEV, 17, "the file is on another device"},               // ERROR_NOT_SAME_DEVICE
    {ENOTSUP, 50, "the file system does not support it"},       // ERROR_NOT_SUPPORTED
    // A device's name, a stream or a character Windows reserves; Windows and
    // Wine word it differently.
    {0, 123, "not a name Windows can hold"},  // ERROR_INVALID_NAME
    {ENOSYS, 0, "the file system does not support it"},
    {ENXIO, 0, "no such device"},
    {ESPIPE, 0, "it is not a regular file"},
#ifdef ESTALE
    {ESTALE, 0, "the file is gone from the network file system"},
#endif
};

}  // namespace

std::string systemErrorText(const SystemError& error) {
    if (!error) return {};
    const bool posix = error.numbering == SystemError::Numbering::Posix;
    for (const CommonCause& cause : kCommonCauses) {
        const bool matches = posix ? cause.posix != 0 && static_cast<std::uint32_t>(cause.posix) == error.code
                                   : cause.windows != 0 && cause.windows == error.code;
        if (matches) return cause.words;
    }
    std::string words = detail::systemWords(error);
    // The system's sentence made to follow a colon: no capital, no full stop.
    while (!words.empty() &&
           (words.back() == '.' || words.back() == ' ' || words.back() == '\n' || words.back() == '\r'))
        words.pop_back();
    if (words.size() > 1 && words[0] >= 'A' && words[0] <= 'Z' && !(words[1] >= 'A' && words[1] <= 'Z'))
        words[0] = static_cast<char>(words[0] - 'A' + 'a');
    if (words.empty()) words = "system error " + std::to_string(error.code);
    return words;
}

}  // namespace velmic
