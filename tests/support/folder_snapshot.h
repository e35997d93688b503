// Everything a folder holds, taken before and after an operation, so that a
// test can say exactly which entries the operation was allowed to change.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "bmp_fixture.h"

namespace velmic::test {

struct EntrySnapshot {
    char kind = '?';           // 'f' file, 'd' folder, 'l' link, 'p' pipe, '?' other
    unsigned permissions = 0;  // mode bits 07777
    uid_t owner = 0;
    gid_t group = 0;
    ino_t inode = 0;
    std::string linkTarget;  // for a link
    Bytes bytes;             // for a file

    bool operator==(const EntrySnapshot& other) const;
};

// Every entry under folder, by its path relative to folder; links are not followed.
using FolderSnapshot = std::map<std::string, EntrySnapshot>;
FolderSnapshot snapshotOf(const std::string& folder);

// The paths that were added, removed or changed in any way, sorted.
std::vector<std::string> changedEntries(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace velmic::test
