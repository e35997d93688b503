// The system's own calls for putting outputs in place, with the pieces some
// file systems lack taken away on request, and a record of the calls that
// make an output last and put it in place, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "files/system_file_system.h"

namespace velmic::test {

// Which temporary file an output is written to.
enum class Temporary {
    Unnamed,                // O_TMPFILE, as on ext4 and tmpfs
    Named,                  // a hidden named file, as where O_TMPFILE is missing
    NamedWithoutNoReplace,  // and renameat2 cannot be told not to replace either
    // and there are no hard links nor permission bits either, as on FAT and exFAT through FUSE
    NamedWithoutLinks,
};

std::string temporaryName(Temporary temporary);

class RecordingCalls final : public PlacementCalls {
public:
    explicit RecordingCalls(Temporary temporary = Temporary::Unnamed) : m_temporary(temporary) {}

    int createUnnamed(int folder, unsigned permissions) override;
    int flush(int fd) override;
    int rename(int fromFolder, const char* fromName, int toFolder, const char* toName, unsigned flags) override;
    int link(int fromFolder, const char* fromName, int toFolder, const char* toName, int flags) override;
    int setPermissions(int fd, unsigned permissions) override;

    // "flush file", "flush folder", "link", "rename", "rename without replacing".
    std::vector<std::string> calls;
    // The errors a flush of a file and of a folder fail with; 0: they succeed.
    int fileFlushError = 0;
    int folderFlushError = 0;

private:
    Temporary m_temporary;
};

// Writes bytes to a new output for name and puts it in place; beforeCommit,
// another program's move, runs in between.
struct OutputRun {
    OutputStatus created = OutputStatus::Failed;
    OutputStatus committed = OutputStatus::Failed;  // also when it never came to that
};
OutputRun writeOutput(FileSystem& files, const std::string& name, const OutputPolicy& policy, const Bytes& bytes,
                      const std::function<void()>& beforeCommit = {});

// Sets the process's file mode mask for as long as it lives.
class UmaskScope {
public:
    explicit UmaskScope(unsigned mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    unsigned m_previous;
};

}  // namespace velmic::test
