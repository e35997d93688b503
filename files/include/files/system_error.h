// Why the operating system refused a call, kept as the system's own number
// so that files can report it and the command line can word it.
#pragma once

#include <cstdint>
#include <string>

namespace velmic {

struct SystemError {
    // Whose numbering the code is in.
    enum class Numbering : std::uint8_t {
        None,     // no system error: nothing to report, or a failure with no system cause
        Posix,    // an errno value
        Windows,  // a GetLastError() value
    };
    Numbering numbering = Numbering::None;
    std::uint32_t code = 0;

    explicit operator bool() const { return numbering != Numbering::None; }
    bool operator==(const SystemError& other) const { return numbering == other.numbering && code == other.code; }
    bool operator!=(const SystemError& other) const { return !(*this == other); }

    static SystemError posix(int code) { return {Numbering::Posix, static_cast<std::uint32_t>(code)}; }
    static SystemError windows(std::uint32_t code) { return {Numbering::Windows, code}; }
};

// The error the last failed system call of this thread left: errno, or
// GetLastError() on Windows.
SystemError lastSystemError();

// The cause in plain words, lower case and without a full stop, to follow
// a failure's own text: "no space left on the device". A cause that both
// numberings know is worded the same for both; any other takes the
// system's own words. Empty for no error.
std::string systemErrorText(const SystemError& error);

}  // namespace velmic
