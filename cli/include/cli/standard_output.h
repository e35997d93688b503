// The output name "-" as the process's standard output, so that a recovered
// message can be piped straight into another program.
#pragma once

#include <string>

#include "files/forwarding_file_system.h"

namespace velmic::cli {

constexpr const char* kStandardOutputName = "-";

bool isStandardOutputName(const std::string& name);

// Everything but the creation of "-" goes to the wrapped file system.
class StandardOutputFileSystem final : public ForwardingFileSystem {
public:
    StandardOutputFileSystem(FileSystem& files, int standardOutputFd)
        : ForwardingFileSystem(files), m_standardOutputFd(standardOutputFd) {}

    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;

private:
    int m_standardOutputFd;
};

}  // namespace velmic::cli
