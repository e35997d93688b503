/*
 * Passes the placing of outputs on to PlacementCalls, or refuses it by setting errno and returning
 * -1, as a failed system call does. The Temporary given at construction settles which calls are
 * refused, and the two flush errors can be changed between calls. Recorded calls go to the end of
 * one list, so it shows the order in which an output was flushed, linked and renamed.
 */
#include "placement_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

namespace velmic::test {

std::string temporaryName(Temporary temporary) {
    switch (temporary) {
    case Temporary::Unnamed: return "unnamed";
    case Temporary::Named: return "named";
    case Temporary::NamedWithoutNoReplace: return "named_without_noreplace";
    case Temporary::NamedWithoutLinks: return "named_without_links";
    }
    return {};
}

int RecordingCalls::createUnnamed(int folder, unsigned permissions) {
    if (m_temporary != Temporary::Unnamed) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return PlacementCalls::createUnnamed(folder, permissions);
}

int RecordingCalls::flush(int fd) {
    struct stat status {};
    ::fstat(fd, &status);
    calls.push_back(S_ISDIR(status.st_mode) ? "flush folder" : "flush file");
    const int error = S_ISDIR(status.st_mode) ? folderFlushError : fileFlushError;
    // Looked at after the call is recorded, so a flush made to fail still shows in calls.
    if (error != 0) {
        errno = error;
        return -1;
    }
    return PlacementCalls::flush(fd);
}

int RecordingCalls::rename(int fromFolder, const char* fromName, int toFolder, const char* toName, unsigned flags) {
    // Leans on the order of the enumerators: NamedWithoutNoReplace and NamedWithoutLinks refuse,
    // Unnamed and Named do not. A rename refused here returns before it is recorded, while a
    // refused link is recorded first.
    if ((flags & RENAME_NOREPLACE) != 0 && m_temporary >= Temporary::NamedWithoutNoReplace) {
        errno = EINVAL;
        return -1;
    }
    calls.push_back(flags == 0 ? "rename" : "rename without replacing");
    return PlacementCalls::rename(fromFolder, fromName, toFolder, toName, flags);
}

int RecordingCalls::link(int fromFolder, const char* fromName, int toFolder, const char* toName, int flags) {
    calls.push_back("link");
    if (m_temporary == Temporary::NamedWithoutLinks) {
        errno = EPERM;
        return -1;
    }
    return PlacementCalls::link(fromFolder, fromName, toFolder, toName, flags);
}

int RecordingCalls::setPermissions(int fd, unsigned permissions) {
    if (m_temporary == Temporary::NamedWithoutLinks) {
        errno = ENOSYS;
        return -1;
    }
    return PlacementCalls::setPermissions(fd, permissions);
}

OutputRun writeOutput(FileSystem& files, const std::string& name, const OutputPolicy& policy, const Bytes& bytes,
                      const std::function<void()>& beforeCommit) {
    OutputRun run;
    CreatedOutput output = files.createOutput(name, policy);
    run.created = output.status;
    // Without a file there is nothing to commit: committed keeps its default of Failed and
    // beforeCommit does not run.
    if (!output.file) return run;
    if (!output.file->write(bytes.data(), bytes.size())) throw std::runtime_error("cannot write the output " + name);
    if (beforeCommit) beforeCommit();
    run.committed = output.file->commit();
    return run;
}

// umask sets the new mask and returns the old one in a single call. The mask belongs to the whole
// process, so nested scopes must end in reverse order to restore it.
UmaskScope::UmaskScope(unsigned mask) : m_previous(::umask(static_cast<mode_t>(mask))) {}
UmaskScope::~UmaskScope() { ::umask(static_cast<mode_t>(m_previous)); }

}  // namespace velmic::test
