// Files of a POSIX system.
#include "files/system_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "file_descriptor_posix.h"
#include "temporary_output_posix.h"

namespace velmic {
namespace {

using detail::FileDescriptor;

// Opens name for reading. Only regular files are carriers or messages: a
// folder has nothing to read, and a pipe or device has no length to measure
// and could block the program for good (it is opened without waiting).
int openRegularForReading(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        // No error number says "not a regular file"; seeking one is what fails.
        errno = S_ISDIR(status.st_mode) ? EISDIR : ESPIPE;
        return -1;
    }
    return fd;
}

// The readers the read bits of a mode let read.
Readers readersOfMode(unsigned mode) { return {(mode & 0400) != 0, (mode & 0040) != 0, (mode & 0004) != 0}; }

class SystemInputFile final : public InputFile {
public:
    explicit SystemInputFile(int fd) : m_fd(fd) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), buffer, size);
            if (got >= 0) return got;
            if (errno != EINTR) return failed();
        }
    }

    std::int64_t length() override {
        struct stat status {};
        if (::fstat(m_fd.get(), &status) != 0) return failed();
        return status.st_size;
    }

    std::int64_t skip(std::int64_t count) override {
        const off_t position = ::lseek(m_fd.get(), 0, SEEK_CUR);
        if (position < 0) return failed();
        const std::int64_t size = length();
        if (size < 0) return -1;
        const std::int64_t target = std::max<std::int64_t>(position, std::min<std::int64_t>(size, position + count));
        if (::lseek(m_fd.get(), static_cast<off_t>(target), SEEK_SET) < 0) return failed();
        return target - position;
    }

    SystemError lastError() const override { return m_error; }

    std::optional<SystemHandle> systemHandle() const override { return m_fd.get(); }

    std::optional<FileStamp> stamp() const override {
        struct stat status {};
        if (::fstat(m_fd.get(), &status) != 0) return std::nullopt;
        return FileStamp{status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
    }

    // Nobody, when the file cannot be looked at: the output is then narrowed to its owner's eyes.
    Readers readers() const override {
        struct stat status {};
        if (::fstat(m_fd.get(), &status) != 0) return {false, false, false};
        return readersOfMode(status.st_mode);
    }

private:
    std::int64_t failed() {
        m_error = lastSystemError();
        return -1;
    }

    FileDescriptor m_fd;
    SystemError m_error;
};

class DescriptorOutput final : public OutputFile {
public:
    // A descriptor replaces no file of its own.
    DescriptorOutput(int fd, Flush flush) : m_fd(fd), m_flush(flushes(flush, false)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (writeAll(m_fd, data, size)) return true;
        m_error = lastSystemError();
        return false;
    }

    // A pipe or a terminal has nothing to flush.
    OutputStatus commit() override {
        if (m_flush && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
            m_error = lastSystemError();
            return OutputStatus::Failed;
        }
        return OutputStatus::Ready;
    }

    SystemError lastError() const override { return m_error; }

private:
    int m_fd;
    bool m_flush;
    SystemError m_error;
};

// The number at the end of prefix + digits, or -1.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(digits);
}

}  // namespace

unsigned narrowedPermissions(unsigned permissions, const std::vector<const InputFile*>& inputs) {
    const Readers readers = readersOfAll(inputs);
    unsigned dropped = 0;
    if (!readers.owner) dropped |= 0400;
    if (!readers.group) dropped |= 0040;
    if (!readers.others) dropped |= 0004;
    return permissions & ~dropped;
}

int PlacementCalls::createUnnamed(int folder, unsigned permissions) {
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(permissions));
}

int PlacementCalls::flush(int fd) { return ::fsync(fd); }

int PlacementCalls::rename(int fromFolder, const char* fromName, int toFolder, const char* toName, unsigned flags) {
    return ::renameat2(fromFolder, fromName, toFolder, toName, flags);
}

int PlacementCalls::link(int fromFolder, const char* fromName, int toFolder, const char* toName, int flags) {
    return ::linkat(fromFolder, fromName, toFolder, toName, flags);
}

int PlacementCalls::setPermissions(int fd, unsigned permissions) {
    return ::fchmod(fd, static_cast<mode_t>(permissions));
}

OpenedInput SystemFileSystem::openInput(const std::string& name) {
    const int fd = openRegularForReading(name);
    if (fd < 0) return {nullptr, lastSystemError()};
    return {std::make_unique<SystemInputFile>(fd), {}};
}

std::int64_t SystemFileSystem::measure(const std::string& name) {
    const int fd = openRegularForReading(name);
    if (fd < 0) return -1;
    SystemInputFile file(fd);
    return file.length();
}

bool SystemFileSystem::nameTaken(const std::string& name) {
    struct stat entry {};
    if (::lstat(name.c_str(), &entry) == 0) return true;
    // Only these say for certain that nothing has the name; a folder that
    // may not be searched, for one, hides whether it has.
    return errno != ENOENT && errno != ENOTDIR;
}

// By device and inode, through links, as the kernel opens them.
bool SystemFileSystem::sameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           detail::FileIdentity::of(a) == detail::FileIdentity::of(b);
}

// A name that stands for one of the process's descriptors is written through
// that descriptor, never replaced: the file behind it may be a log that the
// shell opened for appending.
CreatedOutput SystemFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    if (const std::optional<int> fd = descriptorNamed(name)) return descriptorOutput(*fd, policy.flush);
    return detail::createTemporaryOutput(name, policy, m_calls);
}

std::optional<int> descriptorNamed(const std::string& name) {
    if (name == "/dev/stdin") return 0;
    if (name == "/dev/stdout") return 1;
    if (name == "/dev/stderr") return 2;
    for (const std::string& folder :
         {std::string("/dev/fd/"), std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"),
          "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
        const int fd = numberAfter(name, folder);
        if (fd >= 0) return fd;
    }
    return std::nullopt;
}

CreatedOutput descriptorOutput(int fd, Flush flush) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return {OutputStatus::Failed, nullptr, lastSystemError()};
    if ((flags & O_ACCMODE) == O_RDONLY) return {OutputStatus::Failed, nullptr, SystemError::posix(EBADF)};
    return {OutputStatus::Ready, std::make_unique<DescriptorOutput>(fd, flush)};
}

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
