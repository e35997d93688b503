// The output name "-" as the process's standard output, so that a recovered
// message can be piped straight into another program.
#pragma once

#include <memory>
#include <string>

#include "velmic/file_io.h"

namespace velmic::cli {

constexpr const char* kStandardOutputName = "-";

bool isStandardOutputName(const std::string& name);

// Everything but the creation of "-" goes to the wrapped file system.
class StandardOutputFileSystem final : public FileSystem {
public:
    StandardOutputFileSystem(FileSystem& files, int standardOutputFd);

    std::unique_ptr<InputFile> openForReading(const std::string& name) override;
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override;

private:
    FileSystem& m_files;
    int m_standardOutputFd;
};

}  // namespace velmic::cli
