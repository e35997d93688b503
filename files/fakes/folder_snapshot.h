// Everything a folder on disk holds, taken before and after an operation, so
// that a test or a fuzz run can say exactly which entries the operation
// changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmic::fakes {

struct EntrySnapshot {
    char kind = '?';           // 'f' file, 'd' folder, 'l' link, 'p' pipe, '?' other
    unsigned permissions = 0;  // mode bits 07777; on Windows 0444 or 0666, as its read-only mark says
    // Which user and group own it, and its number on its device; 0 on Windows.
    std::uint64_t owner = 0;
    std::uint64_t group = 0;
    std::uint64_t inode = 0;
    std::string linkTarget;           // for a link
    std::vector<std::uint8_t> bytes;  // for a file this process can read

    bool operator==(const EntrySnapshot& other) const;
};

// Every entry under folder, by its path relative to folder; links are not followed.
using FolderSnapshot = std::map<std::string, EntrySnapshot>;
FolderSnapshot snapshotOf(const std::string& folder);

// The paths that were added, removed or changed in any way, sorted.
std::vector<std::string> changedEntries(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace velmic::fakes
