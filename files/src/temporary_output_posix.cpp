#include "temporary_output_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>

#include "file_descriptor_posix.h"
#include "files/leftover_names.h"
#include "output_target_posix.h"

namespace velmic::detail {
namespace {

bool isWriteFailure(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

// What a file system answers for a call it cannot do (FUSE passes ENOSYS up
// from drivers that lack the call, linkat answers EPERM where there are no
// hard links, renameat2 EINVAL for a flag it does not know).
bool callUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM; }

// What fchmod(2) answers where the file system keeps no permission bits.
bool permissionsNotHeld(int error) { return error == ENOSYS || error == EOPNOTSUPP || error == EPERM; }

// A replacement is handed to the disk a piece at a time as it grows. Left
// whole, it would be handed over inside the rename (ext4 starts writing a
// replacement back there), and freeing the file it replaces would then wait
// behind all of it on the way to the disk. An output that replaces nothing
// is left to the system's own write-back, as cp leaves its copy: starting
// it early only makes the program wait for a disk that nothing else needs.
constexpr std::int64_t kWriteBehindPiece = 8 * 1024 * 1024;

// The mask of the process, read without changing it (other threads may be
// creating files); when the system does not tell, it is set and put back.
mode_t processUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The permissions the finished output is given: those of the file it
// replaces without setuid, setgid and sticky, or what a new file gets; and
// never readable by anyone who cannot read every input.
mode_t finalPermissions(const OutputTarget& target, const OutputPolicy& policy) {
    const mode_t base = target.replaces() ? (target.existingStatus.st_mode & 0777) : (0666 & ~processUmask());
    return static_cast<mode_t>(narrowedPermissions(base, policy.madeFrom));
}

// Hidden and named after the target, so that a leftover explains itself.
std::string hiddenName(const std::string& entry, std::random_device& randomness) {
    const std::string base = entry.size() > NAME_MAX - 40 ? std::string() : entry;
    return "." + base + ".velmic-" + std::to_string(::getpid()) + "-" + std::to_string(randomness()) + ".tmp";
}

constexpr int kNameAttempts = 100;

// Gives take hidden names for entry until one works, and returns it; empty
// when take fails for another reason than the name being taken (errno
// then says why), or every name tried was.
std::string takeHiddenName(const std::string& entry, const std::function<bool(const std::string&)>& take) {
    std::random_device randomness;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = hiddenName(entry, randomness);
        if (take(name)) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

class TemporaryOutput final : public OutputFile {
public:
    TemporaryOutput(std::string name, OutputTarget target, FileDescriptor file, std::string temporaryName,
                    const OutputPolicy& policy, PlacementCalls& calls)
        : m_name(std::move(name)),
          m_target(std::move(target)),
          m_file(std::move(file)),
          m_temporaryName(std::move(temporaryName)),
          m_replace(policy.replace),
          m_flush(flushes(policy.flush, m_target.replaces())),
          m_permissions(finalPermissions(m_target, policy)),
          m_writeBehind(m_target.replaces()),
          m_calls(calls) {
        if (!unnamed()) m_leftover = LeftoverName(m_target.folder.get(), m_temporaryName);
    }

    ~TemporaryOutput() override {
        m_file.close();
        removeTemporaryName();
    }

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (!writeAll(m_file.get(), data, size)) {
            noteError();
            return false;
        }
        wrote(static_cast<std::int64_t>(size));
        return true;
    }

    SystemError lastError() const override { return m_error; }

    CopyResult copyFrom(InputFile& input, std::int64_t maxBytes) override {
        const std::optional<SystemHandle> source = input.systemHandle();
        if (!source || m_kernelCopyUnsupported) return {CopyResult::Status::Unsupported, 0};
        for (;;) {
            const ssize_t copied = ::copy_file_range(static_cast<int>(*source), nullptr, m_file.get(), nullptr,
                                                     static_cast<std::size_t>(maxBytes), 0);
            if (copied >= 0) {
                wrote(copied);
                return {CopyResult::Status::Copied, copied};
            }
            if (errno == EINTR) continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF) {
                m_kernelCopyUnsupported = true;
                return {CopyResult::Status::Unsupported, 0};
            }
            noteError();
            return {isWriteFailure(errno) ? CopyResult::Status::WriteError : CopyResult::Status::ReadError, 0};
        }
    }

    OutputStatus commit() override {
        const OutputStatus status = placeOutput();
        if (status == OutputStatus::Failed || status == OutputStatus::PlacedUnflushed) noteError();
        return status;
    }

private:
    void noteError() { m_error = lastSystemError(); }

    OutputStatus placeOutput() {
        if (m_committed || !m_file.valid()) {
            errno = EBADF;
            return OutputStatus::Failed;
        }
        // Owner first: giving a file away clears its setuid and setgid bits,
        // and the permissions come last, just before it takes its name.
        if (m_target.replaces()) keepOwner();
        // FAT and exFAT hold no permission bits: their mount decides, and a
        // FUSE driver may refuse the call outright.
        if (m_calls.setPermissions(m_file.get(), m_permissions) != 0 && !permissionsNotHeld(errno))
            return OutputStatus::Failed;
        if (m_flush && m_calls.flush(m_file.get()) != 0) return OutputStatus::Failed;
        const OutputStatus placed = m_target.replaces() ? replaceExisting() : placeUnderNewName();
        if (placed != OutputStatus::Ready) return placed;
        m_committed = true;
        const bool closed = m_file.close();
        // The output has its name by now, whatever follows.
        if (m_flush && m_calls.flush(m_target.folder.get()) != 0) return OutputStatus::PlacedUnflushed;
        return closed ? OutputStatus::Ready : OutputStatus::Failed;
    }

    bool unnamed() const { return m_temporaryName.empty(); }
    // What a name that appeared or changed since the start is reported as.
    OutputStatus nameMoved() const {
        return m_replace == Replace::Never ? OutputStatus::NameTaken : OutputStatus::NameChanged;
    }

    // The owner where the process may set it, else at least the group.
    void keepOwner() {
        const struct stat& old = m_target.existingStatus;
        if (::fchown(m_file.get(), old.st_uid, old.st_gid) == 0) return;
        if (::fchown(m_file.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Not a member of that group either: the output keeps the
            // process's own, as a copy made with cp -p would.
        }
    }

    // A link cannot replace anything, nor can a rename told not to. The
    // output is named only in the folder the user's name still leads to.
    OutputStatus placeUnderNewName() {
        const char* entry = m_target.entry.c_str();
        const int folder = m_target.folder.get();
        if (!stillInFolder(m_name, m_target)) return OutputStatus::NameChanged;
        if (unnamed()) {
            if (linkUnnamed(entry)) return OutputStatus::Ready;
            return errno == EEXIST ? nameMoved() : OutputStatus::Failed;
        }
        if (!m_file.close()) return OutputStatus::Failed;
        const char* temporary = m_temporaryName.c_str();
        if (m_calls.rename(folder, temporary, folder, entry, RENAME_NOREPLACE) == 0) return placed();
        if (errno == EEXIST) return nameMoved();
        if (!callUnsupported(errno)) return OutputStatus::Failed;
        // A file system that cannot rename without replacing may still link.
        if (m_calls.link(folder, temporary, folder, entry, 0) == 0) {
            removeTemporaryName();
            return OutputStatus::Ready;
        }
        if (errno == EEXIST) return nameMoved();
        if (!callUnsupported(errno)) return OutputStatus::Failed;
        return renameOverReservation();
    }

    // Where neither is possible (FAT and exFAT through FUSE), the name is
    // first taken by an empty file of this process's own, which only an
    // exclusive create can make, and the output is renamed over that file and
    // nothing else. A kill that cannot be caught between the two may leave
    // the empty file behind, never another program's file replaced.
    OutputStatus renameOverReservation() {
        const int folder = m_target.folder.get();
        const char* entry = m_target.entry.c_str();
        const FileDescriptor reservation(
            ::openat(folder, entry, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!reservation.valid()) return errno == EEXIST ? nameMoved() : OutputStatus::Failed;
        LeftoverName remembered(folder, m_target.entry);
        struct stat reserved {};
        if (::fstat(reservation.get(), &reserved) != 0) return OutputStatus::Failed;
        const auto stillReserved = [&] {
            struct stat named {};
            return ::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                   FileIdentity::of(named) == FileIdentity::of(reserved);
        };
        if (!stillReserved()) return nameMoved();
        if (m_calls.rename(folder, m_temporaryName.c_str(), folder, entry, 0) != 0) {
            const int error = errno;
            if (stillReserved()) ::unlinkat(folder, entry, 0);
            errno = error;
            return OutputStatus::Failed;
        }
        return placed();
    }

    // The replacement takes a hidden name for the instant before the rename,
    // and replaces only the file the name led to at the start.
    OutputStatus replaceExisting() {
        if (unnamed() ? !linkUnderHiddenName() : !m_file.close()) return OutputStatus::Failed;
        if (!stillLeadsTo(m_name, m_target)) return OutputStatus::NameChanged;
        const int folder = m_target.folder.get();
        if (m_calls.rename(folder, m_temporaryName.c_str(), folder, m_target.entry.c_str(), 0) != 0)
            return OutputStatus::Failed;
        return placed();
    }

    // Gives the unnamed file a name in the target's folder; fails with EEXIST
    // when something has that name.
    bool linkUnnamed(const char* entry) {
        const std::string path = descriptorLink(m_file.get());
        const int folder = m_target.folder.get();
        if (m_calls.link(AT_FDCWD, path.c_str(), folder, entry, AT_SYMLINK_FOLLOW) == 0) return true;
        // Without /proc the descriptor itself is linked, which older kernels allow only privileged processes.
        return errno == ENOENT && m_calls.link(m_file.get(), "", folder, entry, AT_EMPTY_PATH) == 0;
    }

    bool linkUnderHiddenName() {
        m_temporaryName =
            takeHiddenName(m_target.entry, [this](const std::string& name) { return linkUnnamed(name.c_str()); });
        if (!unnamed()) m_leftover = LeftoverName(m_target.folder.get(), m_temporaryName);
        return !unnamed();
    }

    // Starts writing back each whole piece of a replacement. Only a hint:
    // where the system cannot, the output is written back as it would have
    // been anyway.
    void wrote(std::int64_t bytes) {
        m_written += bytes;
        while (m_writeBehind && m_writeBackStarted + kWriteBehindPiece <= m_written) {
            if (::sync_file_range(m_file.get(), m_writeBackStarted, kWriteBehindPiece, SYNC_FILE_RANGE_WRITE) != 0) {
                m_writeBehind = false;
                return;
            }
            m_writeBackStarted += kWriteBehindPiece;
        }
    }

    OutputStatus placed() {
        m_leftover.forget();
        m_temporaryName.clear();
        return OutputStatus::Ready;
    }

    // Removed before it is forgotten, so that a second stop request meanwhile still finds it.
    void removeTemporaryName() {
        if (!unnamed()) ::unlinkat(m_target.folder.get(), m_temporaryName.c_str(), 0);
        m_leftover.forget();
        m_temporaryName.clear();
    }

    std::string m_name;
    OutputTarget m_target;
    FileDescriptor m_file;
    std::string m_temporaryName;  // empty while the file has no name
    LeftoverName m_leftover;      // the temporary name, for a process that must end at once
    Replace m_replace;
    bool m_flush;
    mode_t m_permissions;
    bool m_writeBehind;  // until the system says it cannot
    PlacementCalls& m_calls;
    bool m_committed = false;
    bool m_kernelCopyUnsupported = false;
    SystemError m_error;
    std::int64_t m_written = 0;
    std::int64_t m_writeBackStarted = 0;  // bytes from the start whose write-back has begun
};

bool unnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// An unnamed file is given its name through /proc; where /proc is not
// mounted, only privileged processes may link it, so a named one is used.
bool canBeLinked(int unnamedFile) { return ::access(descriptorLink(unnamedFile).c_str(), F_OK) == 0; }

FileDescriptor openHiddenNamed(const OutputTarget& target, std::string& temporaryName) {
    FileDescriptor file;
    temporaryName = takeHiddenName(target.entry, [&](const std::string& name) {
        file = FileDescriptor(
            ::openat(target.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        return file.valid();
    });
    return file;
}

}  // namespace

CreatedOutput createTemporaryOutput(const std::string& name, const OutputPolicy& policy, PlacementCalls& calls) {
    OutputTarget target;
    const OutputStatus found = findOutputTarget(name, policy.replace, target);
    if (found != OutputStatus::Ready)
        return {found, nullptr, found == OutputStatus::Failed ? lastSystemError() : SystemError{}};
    // Unnamed where the file system allows it, so that nothing is left if the
    // process dies; readable by its owner alone until it is finished.
    std::string temporaryName;
    FileDescriptor file(calls.createUnnamed(target.folder.get(), 0600));
    if (!file.valid() && !unnamedUnsupported(errno)) return {OutputStatus::Failed, nullptr, lastSystemError()};
    if (file.valid() && !canBeLinked(file.get())) file.close();
    if (!file.valid()) file = openHiddenNamed(target, temporaryName);
    if (!file.valid()) return {OutputStatus::Failed, nullptr, lastSystemError()};
    return {OutputStatus::Ready, std::make_unique<TemporaryOutput>(name, std::move(target), std::move(file),
                                                                   std::move(temporaryName), policy, calls)};
}

}  // namespace velmic::detail
