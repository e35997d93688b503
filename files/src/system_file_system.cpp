// Files of a POSIX system. Outputs are written to a temporary file beside
// their target and renamed over it only once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "velmic/system_file_system.h"

namespace velmic {
namespace {

// Sole owner of a descriptor, with -1 for none. Copying is deleted because two owners would close
// the same number twice, and by the second time it could belong to another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, reporting whether the close itself succeeded.
    bool close() {
        // Cleared before the close, so that a later reset or the destructor does nothing even when
        // this close fails. Closing an empty one counts as success.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() { close(); }

private:
    int m_fd;
};

// Opens name for reading. Only regular files are carriers or messages: a
// folder has nothing to read, and a pipe or device has no length to measure
// and could block the program for good (it is opened without waiting).
int openRegularForReading(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat status {};
    // O_NONBLOCK is wanted for the open alone; the flags are read here so that it can be taken off
    // again before the descriptor is handed out.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Takes over the descriptor and closes it at the end. read() and skip() move the descriptor's own
// file position; length() leaves it alone.
class SystemInputFile final : public InputFile {
public:
    explicit SystemInputFile(int fd) : m_fd(fd) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        // A read interrupted by a signal is tried again; 0 is passed on as the end of the file.
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), buffer, size);
            if (got >= 0) return got;
            if (errno != EINTR) return -1;
        }
    }

    std::int64_t length() override {
        struct stat status {};
        if (::fstat(m_fd.get(), &status) != 0) return -1;
        return status.st_size;
    }

    std::int64_t skip(std::int64_t count) override {
        const off_t position = ::lseek(m_fd.get(), 0, SEEK_CUR);
        const std::int64_t size = length();
        if (position < 0 || size < 0) return -1;
        // Held between the current position and the end of the file: at 90 of 100 bytes, skip(50)
        // stops at 100 and returns 10. If the file has shrunk to 80 meanwhile, the target stays 90
        // and the result is 0, never a step back.
        const std::int64_t target = std::max<std::int64_t>(position, std::min<std::int64_t>(size, position + count));
        if (::lseek(m_fd.get(), static_cast<off_t>(target), SEEK_SET) < 0) return -1;
        return target - position;
    }

    std::optional<int> descriptor() const override { return m_fd.get(); }

private:
    FileDescriptor m_fd;
};

// The errors that put the blame for a failed kernel copy on the output: a full disk, a file too
// large, a used-up quota. copyFrom() reports others as read errors.
bool isWriteFailure(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

// Owns the temporary file as well as its descriptor. Until commit() succeeds the target is
// untouched, and destroying the object removes the temporary file.
class SystemOutputFile final : public OutputFile {
public:
    SystemOutputFile(int fd, std::string temporaryName, std::string targetName)
        : m_fd(fd), m_temporaryName(std::move(temporaryName)), m_targetName(std::move(targetName)) {}

    ~SystemOutputFile() override {
        if (m_committed) return;
        m_fd.close();
        ::unlink(m_temporaryName.c_str());
    }

    bool write(const std::uint8_t* data, std::size_t size) override { return writeAll(m_fd.get(), data, size); }

    CopyResult copyFrom(InputFile& input, std::int64_t maxBytes) override {
        const std::optional<int> source = input.descriptor();
        if (!source || m_kernelCopyUnsupported) return {CopyResult::Status::Unsupported, 0};
        for (;;) {
            // With null offsets the kernel uses and advances both files' own positions, so these
            // copies can be mixed with read() and write(). It may copy less than maxBytes, and 0
            // means that the input has ended.
            const ssize_t copied =
                ::copy_file_range(*source, nullptr, m_fd.get(), nullptr, static_cast<std::size_t>(maxBytes), 0);
            if (copied >= 0) return {CopyResult::Status::Copied, copied};
            if (errno == EINTR) continue;
            // These mean that the kernel cannot copy between this pair of files, not that data was
            // lost. The answer is remembered, so later calls return Unsupported without another
            // system call.
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
                m_kernelCopyUnsupported = true;
                return {CopyResult::Status::Unsupported, 0};
            }
            return {isWriteFailure(errno) ? CopyResult::Status::WriteError : CopyResult::Status::ReadError, 0};
        }
    }

    bool commit() override {
        // Closed before the rename because some file systems report a failed write only at close;
        // the target must not be replaced by a file that did not arrive whole.
        if (!m_fd.close()) return false;
        if (::rename(m_temporaryName.c_str(), m_targetName.c_str()) != 0) return false;
        // Set only after the rename, so that a failure in either step leaves the temporary file
        // for the destructor to remove.
        m_committed = true;
        return true;
    }

private:
    FileDescriptor m_fd;
    std::string m_temporaryName;
    std::string m_targetName;
    bool m_committed = false;
    bool m_kernelCopyUnsupported = false;
};

// "a/b/out" gives "a/b", "/out" gives "/" and "out" gives ".", so the result can always be
// followed by "/" and a file name.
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

// A link is followed, so that the file it names is replaced and the link stays.
std::string resolvedTarget(const std::string& name) {
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (!resolved) return name;
    std::string target(resolved);
    // Given a null buffer, realpath allocates its result with malloc, so it is copied and then
    // freed.
    std::free(resolved);
    return target;
}

}  // namespace

std::unique_ptr<InputFile> SystemFileSystem::openForReading(const std::string& name) {
    const int fd = openRegularForReading(name);
    if (fd < 0) return nullptr;
    return std::make_unique<SystemInputFile>(fd);
}

std::int64_t SystemFileSystem::measure(const std::string& name) {
    const int fd = openRegularForReading(name);
    if (fd < 0) return -1;
    // Takes over fd, which is closed on return.
    SystemInputFile file(fd);
    return file.length();
}

// Returns null when the target exists but is not a writable regular file, or when no temporary
// file can be made. Otherwise the caller writes to the result and must call commit() for the
// target to change.
std::unique_ptr<OutputFile> SystemFileSystem::createOutput(const std::string& name) {
    if (name.empty()) return nullptr;
    const std::string target = resolvedTarget(name);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // What could not be opened for writing in place is not replaced either.
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) return nullptr;

    // Hidden and named after the target, so a leftover after a crash explains itself.
    std::string base = baseNameOf(target);
    // Leaves room for what is added to the name: two dots, "velmic-", two numbers of up to ten
    // digits, a dash and ".tmp" come to 34 characters, within the 40 set aside. A longer base is
    // dropped whole.
    if (base.size() > NAME_MAX - 40) base.clear();
    // In the target's own folder, because rename cannot move a file to another file system.
    const std::string prefix = folderOf(target) + "/." + base + ".velmic-";
    std::random_device randomness;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporaryName =
            prefix + std::to_string(::getpid()) + "-" + std::to_string(randomness()) + ".tmp";
        // O_EXCL refuses a name that exists, even as a link, so nothing is overwritten; the loop
        // then draws another random number. The mode 0666 is cut down by the process's umask.
        const int fd = ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        // Replacing a file keeps its permissions, as rewriting it in place would.
        if (exists) ::fchmod(fd, existing.st_mode & 07777);
        return std::make_unique<SystemOutputFile>(fd, temporaryName, target);
    }
    return nullptr;
}

// write() may take only part of the data: if it takes 6 of 10 bytes, the next round sends the
// remaining 4. On false, part of the data may already be written.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace velmic
