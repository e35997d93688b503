#include "output_target_posix.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace velmic::detail {
namespace {

// The most links followed from one name to the file it leads to, as the kernel's own limit.
constexpr int kMostLinks = 40;

// A failure that the system did not report itself, with the error that says what it is.
OutputStatus failure(int error) {
    errno = error;
    return OutputStatus::Failed;
}

// Opens a folder by a name short enough for one call, relative to at. A
// folder is opened for reading so that it can be flushed; one that may be
// written but not read is still usable for putting an output in place.
FileDescriptor openFolderAt(int at, const std::string& name) {
    int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return FileDescriptor(fd);
}

// Opens a folder by a name of any length, relative to at: a name too long
// for one call is opened a piece at a time, each piece a run of whole parts.
FileDescriptor openFolderFrom(int at, const std::string& name) {
    if (name.size() < PATH_MAX) return openFolderAt(at, name);
    std::size_t start = 0;
    FileDescriptor current;
    if (name.front() == '/') {
        current = FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!current.valid()) return current;
        start = 1;
    }
    while (name.size() - start >= PATH_MAX) {
        const std::size_t cut = name.rfind('/', start + PATH_MAX - 1);
        if (cut == std::string::npos || cut <= start) {
            errno = ENAMETOOLONG;
            return FileDescriptor();
        }
        const int from = current.valid() ? current.get() : at;
        FileDescriptor next(::openat(from, name.substr(start, cut - start).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next.valid()) return next;
        current = std::move(next);
        start = cut + 1;
    }
    const std::string rest = start < name.size() ? name.substr(start) : std::string(".");
    return openFolderAt(current.valid() ? current.get() : at, rest);
}

bool isEntryName(const std::string& entry) { return !entry.empty() && entry != "." && entry != ".."; }

// Opens entry in folder for writing without truncating it, so that the
// kernel decides whether it may be written through whatever links it
// passes (the protections for links in shared folders among them), exactly
// as it would for any program that writes the file. A name that leads
// through one of the process's descriptors (a link to /dev/stdout) is not
// opened: that would open the file behind the descriptor afresh, a log the
// shell opened for appending among them, and replace it.
int openExistingForWriting(int folder, const std::string& entry) {
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    open_how how{};
    how.flags = kFlags;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, folder, entry.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS) return ::openat(folder, entry.c_str(), kFlags);
    return static_cast<int>(fd);
}

// Follows the links that entry in folder may be, to the folder and entry
// where the file they lead to has its place. Done here rather than read from
// /proc, which may be missing and cannot name a place deeper than PATH_MAX.
bool followToPlace(FileDescriptor& folder, std::string& entry) {
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status {};
        if (::fstatat(folder.get(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (!S_ISLNK(status.st_mode)) return true;
        std::string target(static_cast<std::size_t>(status.st_size) + 1, '\0');
        const ssize_t length = ::readlinkat(folder.get(), entry.c_str(), &target[0], target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
        target.resize(static_cast<std::size_t>(length));
        FileDescriptor next = openFolderFrom(folder.get(), folderOf(target));
        if (!next.valid()) return false;
        folder = std::move(next);
        entry = baseNameOf(target);
        if (!isEntryName(entry)) return false;
    }
    errno = ELOOP;
    return false;
}

OutputStatus findExistingFile(FileDescriptor namedFolder, const std::string& namedEntry, OutputTarget& target) {
    target.existing = FileDescriptor(openExistingForWriting(namedFolder.get(), namedEntry));
    if (!target.existing.valid()) return OutputStatus::Failed;
    if (::fstat(target.existing.get(), &target.existingStatus) != 0) return OutputStatus::Failed;
    if (!S_ISREG(target.existingStatus.st_mode)) return failure(ESPIPE);
    target.folder = std::move(namedFolder);
    target.entry = namedEntry;
    if (!followToPlace(target.folder, target.entry)) return OutputStatus::Failed;
    // A file removed meanwhile, or out of reach by that path, has no place to be replaced in.
    struct stat placed {};
    if (::fstatat(target.folder.get(), target.entry.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(FileIdentity::of(placed) == FileIdentity::of(target.existingStatus)))
        return failure(ENOENT);
    // Held by its place alone from here on: enough to know the file again at
    // the end, without keeping it from being run meanwhile as a descriptor
    // open for writing would.
    const int held = ::openat(target.folder.get(), target.entry.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held >= 0) target.existing = FileDescriptor(held);
    return OutputStatus::Ready;
}

}  // namespace

std::string folderOf(const std::string& name) {
    const auto slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return name.substr(0, slash);
}

std::string baseNameOf(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

FileDescriptor openFolder(const std::string& name) { return openFolderFrom(AT_FDCWD, name); }

OutputStatus findOutputTarget(const std::string& name, Replace replace, OutputTarget& target) {
    if (name.empty()) return failure(ENOENT);
    FileDescriptor folder = openFolder(folderOf(name));
    if (!folder.valid()) return OutputStatus::Failed;
    const std::string entry = baseNameOf(name);
    struct stat status {};
    if (!isEntryName(entry)) return failure(EISDIR);
    if (::fstatat(folder.get(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return OutputStatus::Failed;
        target.folder = std::move(folder);
        target.entry = entry;
        return OutputStatus::Ready;
    }
    // A folder, or a link that leads nowhere, has the name too.
    if (replace == Replace::Never) return OutputStatus::NameTaken;
    return findExistingFile(std::move(folder), entry, target);
}

bool stillLeadsTo(const std::string& name, const OutputTarget& target) {
    const FileIdentity replaced = FileIdentity::of(target.existingStatus);
    const FileDescriptor folder = openFolder(folderOf(name));
    struct stat named {};
    struct stat placed {};
    return folder.valid() && ::fstatat(folder.get(), baseNameOf(name).c_str(), &named, 0) == 0 &&
           FileIdentity::of(named) == replaced &&
           ::fstatat(target.folder.get(), target.entry.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
           FileIdentity::of(placed) == replaced;
}

bool stillInFolder(const std::string& name, const OutputTarget& target) {
    const FileDescriptor folder = openFolder(folderOf(name));
    struct stat named {};
    struct stat held {};
    return folder.valid() && ::fstat(folder.get(), &named) == 0 && ::fstat(target.folder.get(), &held) == 0 &&
           FileIdentity::of(named) == FileIdentity::of(held);
}

std::string descriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace velmic::detail
