// The names of files this process has made but not finished: an output's
// hidden temporary file, or the empty file that keeps a new output's name
// for it until the output takes its place. A process told to end at once
// (a second Ctrl-C) removes them before it goes; only a kill that cannot be
// caught, or a power cut, can leave one.
#pragma once

#include <string>

namespace velmic {

// One name, remembered from construction until it is forgotten or goes.
// Forgetting never removes the file: its owner does that, or renames it.
class LeftoverName {
public:
    LeftoverName() = default;
#if defined(_WIN32)
    // The file at path, a full Windows path. A name that cannot be
    // remembered (memory ran out) is not.
    explicit LeftoverName(const std::wstring& path);
#else
    // entry in the folder open as folder, which must stay open while it is
    // remembered. A name that does not fit in the table is not remembered.
    LeftoverName(int folder, const std::string& entry);
#endif
    ~LeftoverName() { forget(); }
    LeftoverName(LeftoverName&& other) noexcept;
    LeftoverName& operator=(LeftoverName&& other) noexcept;
    LeftoverName(const LeftoverName&) = delete;
    LeftoverName& operator=(const LeftoverName&) = delete;

    void forget();

private:
    int m_slot = -1;
};

// Removes every remembered file. On POSIX safe in a signal handler: it
// takes no lock, allocates nothing and only calls unlinkat(2). On Windows,
// whose stop requests arrive on a thread of their own, it takes a lock.
void removeLeftoverNames() noexcept;

}  // namespace velmic
