// Everything a folder holds, walked without following links, so that a
// fuzz target can tell exactly which entries a run changed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmic::fuzz {

struct EntryState {
    char kind = '?';  // 'f' file, 'd' folder, 'l' link, 'p' pipe, '?' other
    ino_t inode = 0;
    std::string linkTarget;
    std::vector<std::uint8_t> bytes;

    bool operator==(const EntryState& other) const {
        return kind == other.kind && inode == other.inode && linkTarget == other.linkTarget && bytes == other.bytes;
    }
};

// Every entry under folder, by its path relative to it.
using FolderState = std::map<std::string, EntryState>;
FolderState folderState(const std::string& folder);

// The relative paths added, removed or changed between the two, sorted.
std::vector<std::string> changedPaths(const FolderState& before, const FolderState& after);

}  // namespace velmic::fuzz
