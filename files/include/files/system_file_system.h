// The operating system's files behind the file interfaces.
#pragma once

#if defined(_WIN32)
#include "files/system_file_system_windows.h"
#else

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_io.h"

namespace velmic {

// The system calls that create an output's file, make it last and put it in
// place, behind an interface so that a test can see their order (a power cut
// cannot be tested) and can take away what a file system may lack.
class PlacementCalls {
public:
    virtual ~PlacementCalls() = default;
    // openat(2) with O_TMPFILE: an unnamed file for writing in the folder.
    virtual int createUnnamed(int folder, unsigned permissions);
    // fsync(2): the file's bytes, or a folder's entries, on the disk.
    virtual int flush(int fd);
    // renameat2(2); flags 0 or RENAME_NOREPLACE.
    virtual int rename(int fromFolder, const char* fromName, int toFolder, const char* toName, unsigned flags);
    // linkat(2).
    virtual int link(int fromFolder, const char* fromName, int toFolder, const char* toName, int flags);
    // fchmod(2).
    virtual int setPermissions(int fd, unsigned permissions);
};

// Outputs are written to a temporary file beside their target, unnamed
// where the file system allows it, and given their name only once complete.
class SystemFileSystem final : public FileSystem {
public:
    SystemFileSystem() : m_calls(m_ownCalls) {}
    explicit SystemFileSystem(PlacementCalls& calls) : m_calls(calls) {}

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;
    bool nameTaken(const std::string& name) override;
    bool sameFile(const std::string& first, const std::string& second) override;

private:
    PlacementCalls m_ownCalls;
    PlacementCalls& m_calls;
};

// The descriptor of this process that a name such as /dev/stdout,
// /dev/fd/3 or /proc/self/fd/3 stands for.
std::optional<int> descriptorNamed(const std::string& name);

// An output written straight through a descriptor the process already has
// open, such as its standard output. Bytes sent down it cannot be taken
// back, so it is seen as it is written; the descriptor stays open. Failed
// when the descriptor is not open for writing.
CreatedOutput descriptorOutput(int fd, Flush flush);

// permissions with each read bit kept only where every input lets that
// class of readers read too; the write and execute bits are left as they are.
unsigned narrowedPermissions(unsigned permissions, const std::vector<const InputFile*>& inputs);

// Writes all of data to a POSIX file descriptor, carrying on after short
// writes and interruptions; false on an error.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace velmic

#endif
