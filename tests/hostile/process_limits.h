// The machine running out under the program: a file-size limit that makes
// writes fail as a full disk would, and the peak memory the process used.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace velmic::test {

// While alive, files this process writes cannot grow past the limit: a write
// beyond it fails with EFBIG (the signal that would otherwise end the
// process is ignored, as the programs themselves do). Works as root too,
// where permissions prove nothing.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};

// Resident memory of this process, in bytes, from the kernel's own account.
struct MemoryUse {
    // Starts a new peak from the current use.
    static void resetPeak();
    static std::int64_t peak();
    static std::int64_t current();
};

}  // namespace velmic::test
