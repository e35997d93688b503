/*
 * Lowers this process's file-size limit while an object lives, and reads its memory figures from
 * the kernel's status text. The constructor saves the old limit and signal handler for the
 * destructor to put back, so overlapping limits must end in reverse order.
 */
#include "process_limits.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace velmic::test {
namespace {

// A "VmXxx:   1234 kB" line of /proc/self/status, in bytes.
std::int64_t statusField(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match, so a longer name that merely begins with the field is
        // passed over. For 1234 kB the result is 1263616.
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

FileSizeLimit::FileSizeLimit(std::int64_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &m_previous) != 0) throw std::runtime_error("cannot read the file-size limit");
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_previous;
    // The hard limit stays, so the destructor may raise the soft one again without privilege.
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("cannot set the file-size limit");
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

void MemoryUse::resetPeak() {
    // Writing 5 to clear_refs starts the peak (VmHWM) again from the current use.
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::int64_t MemoryUse::peak() { return statusField("VmHWM"); }

std::int64_t MemoryUse::current() { return statusField("VmRSS"); }

}  // namespace velmic::test
