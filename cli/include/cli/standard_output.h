// The output name "-" as the process's standard output, so that a recovered
// message can be piped straight into another program.
#pragma once

#include <cstdint>
#include <string>

#include "files/forwarding_file_system.h"

namespace velmic::cli {

constexpr const char* kStandardOutputName = "-";

bool isStandardOutputName(const std::string& name);

// An output name that is written as it comes, with no way to take bytes
// back: "-", or a descriptor's name such as /dev/stdout.
bool writtenAsItComes(const std::string& name);

// Everything but the creation of "-" goes to the wrapped file system; what
// reaches an output written as it comes is counted, for the tool to say
// how much of it came before a failure.
class StandardOutputFileSystem final : public ForwardingFileSystem {
public:
    StandardOutputFileSystem(FileSystem& files, int standardOutputFd)
        : ForwardingFileSystem(files), m_standardOutputFd(standardOutputFd) {}

    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;

    // Bytes written so far to outputs written as they come.
    std::int64_t streamedBytes() const { return m_streamedBytes; }

private:
    int m_standardOutputFd;
    std::int64_t m_streamedBytes = 0;
};

}  // namespace velmic::cli
