#include "output_target.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace velmic::detail {
namespace {

// A folder is opened for reading so that it can be flushed; one that may be
// written but not read is still usable for putting an output in place.
FileDescriptor openFolder(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return FileDescriptor(fd);
}

bool isEntryName(const std::string& entry) { return !entry.empty() && entry != "." && entry != ".."; }

OutputStatus findNewName(const std::string& name, OutputTarget& target) {
    target.entry = baseNameOf(name);
    if (!isEntryName(target.entry)) return OutputStatus::Failed;
    target.folder = openFolder(folderOf(name));
    return target.folder.valid() ? OutputStatus::Ready : OutputStatus::Failed;
}

// The name the kernel knows an open file by, through every link.
std::string pathOfDescriptor(int fd) {
    const std::string link = descriptorLink(fd);
    char path[PATH_MAX + 1];
    const ssize_t length = ::readlink(link.c_str(), path, PATH_MAX);
    if (length <= 0) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

// Opens name for writing without truncating it, so that the kernel decides
// whether it may be written through whatever links it passes (the
// protections for links in shared folders among them), exactly as it would
// for any program that writes the file. A name that leads through one of
// the process's descriptors (a link to /dev/stdout) is not opened: that
// would open the file behind the descriptor afresh, a log the shell opened
// for appending among them, and replace it.
int openExistingForWriting(const std::string& name) {
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    open_how how{};
    how.flags = kFlags;
    how.resolve = RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, name.c_str(), &how, sizeof how);
    if (fd < 0 && errno == ENOSYS) return ::open(name.c_str(), kFlags);
    return static_cast<int>(fd);
}

OutputStatus findExistingFile(const std::string& name, OutputTarget& target) {
    target.existing = FileDescriptor(openExistingForWriting(name));
    if (!target.existing.valid()) return OutputStatus::Failed;
    if (::fstat(target.existing.get(), &target.existingStatus) != 0 || !S_ISREG(target.existingStatus.st_mode))
        return OutputStatus::Failed;
    // Held by its path alone from here on: enough to know the file again at
    // the end, without keeping it from being run meanwhile as a descriptor
    // open for writing would.
    const int held = ::open(descriptorLink(target.existing.get()).c_str(), O_PATH | O_CLOEXEC);
    if (held >= 0) target.existing = FileDescriptor(held);

    const std::string path = pathOfDescriptor(target.existing.get());
    if (path.empty() || path.front() != '/') return OutputStatus::Failed;
    target.entry = baseNameOf(path);
    target.folder = openFolder(folderOf(path));
    if (!isEntryName(target.entry) || !target.folder.valid()) return OutputStatus::Failed;
    // A file removed meanwhile, or out of reach by that path, has no place to be replaced in.
    struct stat placed {};
    if (::fstatat(target.folder.get(), target.entry.c_str(), &placed, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(FileIdentity::of(placed) == FileIdentity::of(target.existingStatus)))
        return OutputStatus::Failed;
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

OutputStatus findOutputTarget(const std::string& name, Replace replace, OutputTarget& target) {
    if (name.empty()) return OutputStatus::Failed;
    struct stat status {};
    if (::fstatat(AT_FDCWD, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? findNewName(name, target) : OutputStatus::Failed;
    // A folder, or a link that leads nowhere, has the name too.
    if (replace == Replace::Never) return OutputStatus::NameTaken;
    return findExistingFile(name, target);
}

bool stillLeadsTo(const std::string& name, const OutputTarget& target) {
    const FileIdentity replaced = FileIdentity::of(target.existingStatus);
    struct stat named {};
    struct stat placed {};
    return ::stat(name.c_str(), &named) == 0 && FileIdentity::of(named) == replaced &&
           ::fstatat(target.folder.get(), target.entry.c_str(), &placed, AT_SYMLINK_NOFOLLOW) == 0 &&
           FileIdentity::of(placed) == replaced;
}

std::string descriptorLink(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace velmic::detail
