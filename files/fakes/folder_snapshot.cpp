/*
 * Records what each entry under a folder is and holds in a map keyed by relative path, then
 * compares two such maps. snapshotOf() walks the tree and calls entryAt(), which has one version
 * per platform and takes file contents from bytesOf(). changedEntries() works on two finished maps
 * and touches no disk, so the caller takes one before the operation and one after it.
 */
#include "folder_snapshot.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace velmic::fakes {
namespace {

// A file this process may not read keeps no bytes, before or after.
std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#if defined(_WIN32)
EntrySnapshot entryAt(const std::string& path) {
    namespace fs = std::filesystem;
    EntrySnapshot entry;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(fs::u8path(path), error);
    if (error) return entry;
    switch (status.type()) {
    case fs::file_type::regular: entry.kind = 'f'; break;
    case fs::file_type::directory: entry.kind = 'd'; break;
    case fs::file_type::symlink: entry.kind = 'l'; break;
    default: entry.kind = '?'; break;
    }
    entry.permissions = static_cast<unsigned>(status.permissions() & fs::perms::mask);
    if (entry.kind == 'l') entry.linkTarget = fs::read_symlink(fs::u8path(path), error).u8string();
    if (entry.kind == 'f') entry.bytes = bytesOf(path);
    return entry;
}
#else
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
    // lstat describes a link itself, not its target. An entry that can't be examined keeps the
    // defaults, kind '?' and zeros, but still gets its place in the snapshot.
    if (::lstat(path.c_str(), &status) != 0) return entry;
    entry.kind = kindOf(status.st_mode);
    // The file type bits are dropped, as kind holds them: 0100644 becomes 0644.
    entry.permissions = status.st_mode & 07777;
    entry.owner = status.st_uid;
    entry.group = status.st_gid;
    entry.inode = status.st_ino;
    if (entry.kind == 'l') entry.linkTarget = std::filesystem::read_symlink(path).string();
    // Only regular files are opened; opening a pipe for reading could wait for a writer.
    if (entry.kind == 'f') entry.bytes = bytesOf(path);
    return entry;
}
#endif

}  // namespace

// Comparing inodes makes a file replaced by another with the same bytes count as changed. Times
// are not compared.
bool EntrySnapshot::operator==(const EntrySnapshot& other) const {
    return kind == other.kind && permissions == other.permissions && owner == other.owner && group == other.group &&
           inode == other.inode && linkTarget == other.linkTarget && bytes == other.bytes;
}

FolderSnapshot snapshotOf(const std::string& folder) {
    FolderSnapshot snapshot;
    namespace fs = std::filesystem;
    for (auto entry = fs::recursive_directory_iterator(fs::u8path(folder)); entry != fs::recursive_directory_iterator();
         ++entry) {
        snapshot[entry->path().lexically_relative(fs::u8path(folder)).u8string()] = entryAt(entry->path().u8string());
    }
    return snapshot;
}

std::vector<std::string> changedEntries(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::set<std::string> changed;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end() || !(now->second == entry)) changed.insert(path);
    }
    // Names in both maps were compared above, so only additions remain. With a and b before, and a
    // changed b and c after, the first loop gives a and b, this one c.
    for (const auto& [path, entry] : after)
        if (before.count(path) == 0) changed.insert(path);
    return {changed.begin(), changed.end()};
}

}  // namespace velmic::fakes
