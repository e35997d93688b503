/*
 * Takes a snapshot of a folder tree as a sorted map and compares two such snapshots. Each entry is
 * examined with lstat, so a link is recorded as itself and not as its target. Snapshots taken
 * before and after a run, with the same folder argument, give matching keys to compare.
 */
#include "folder_state.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace velmic::fuzz {
namespace {

char kindOf(mode_t mode) {
    if (S_ISREG(mode)) return 'f';
    if (S_ISDIR(mode)) return 'd';
    if (S_ISLNK(mode)) return 'l';
    if (S_ISFIFO(mode)) return 'p';
    return '?';
}

}  // namespace

FolderState folderState(const std::string& folder) {
    namespace fs = std::filesystem;
    FolderState state;
    for (auto entry = fs::recursive_directory_iterator(folder); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string path = entry->path().string();
        struct stat status {};
        EntryState& recorded = state[entry->path().lexically_relative(folder).string()];
        // The map entry already exists here, so a path whose lstat fails still appears, with kind
        // '?' and inode 0.
        if (::lstat(path.c_str(), &status) != 0) continue;
        recorded.kind = kindOf(status.st_mode);
        recorded.inode = status.st_ino;
        if (recorded.kind == 'l') recorded.linkTarget = fs::read_symlink(entry->path()).string();
        if (recorded.kind == 'f') {
            std::ifstream in(path, std::ios::binary);
            recorded.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return state;
}

std::vector<std::string> changedPaths(const FolderState& before, const FolderState& after) {
    std::set<std::string> changed;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        // Equality includes the inode, so a file replaced by another with identical bytes still
        // counts as changed when its inode differs.
        if (now == after.end() || !(now->second == entry)) changed.insert(path);
    }
    for (const auto& [path, entry] : after)
        if (before.count(path) == 0) changed.insert(path);
    return {changed.begin(), changed.end()};
}

}  // namespace velmic::fuzz
