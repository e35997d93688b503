#include "folder_snapshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace velmic::fakes {
namespace {

char kindOf(mode_t mode) {
    if (S_ISREG(mode)) return 'f';
    if (S_ISDIR(mode)) return 'd';
    if (S_ISLNK(mode)) return 'l';
    if (S_ISFIFO(mode)) return 'p';
    return '?';
}

EntrySnapshot entryAt(const std::string& path) {
    struct stat status {};
    EntrySnapshot entry;
    if (::lstat(path.c_str(), &status) != 0) return entry;
    entry.kind = kindOf(status.st_mode);
    entry.permissions = status.st_mode & 07777;
    entry.owner = status.st_uid;
    entry.group = status.st_gid;
    entry.inode = status.st_ino;
    if (entry.kind == 'l') entry.linkTarget = std::filesystem::read_symlink(path).string();
    if (entry.kind == 'f') {
        // A file this process may not read keeps no bytes, before or after.
        std::ifstream in(path, std::ios::binary);
        entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return entry;
}

}  // namespace

bool EntrySnapshot::operator==(const EntrySnapshot& other) const {
    return kind == other.kind && permissions == other.permissions && owner == other.owner && group == other.group &&
           inode == other.inode && linkTarget == other.linkTarget && bytes == other.bytes;
}

FolderSnapshot snapshotOf(const std::string& folder) {
    FolderSnapshot snapshot;
    namespace fs = std::filesystem;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        snapshot[entry->path().lexically_relative(folder).string()] = entryAt(entry->path().string());
    }
    return snapshot;
}

std::vector<std::string> changedEntries(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::set<std::string> changed;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end() || !(now->second == entry)) changed.insert(path);
    }
    for (const auto& [path, entry] : after)
        if (before.count(path) == 0) changed.insert(path);
    return {changed.begin(), changed.end()};
}

}  // namespace velmic::fakes
