// The files of Windows behind the file interfaces. Names are UTF-8 inside
// Velmic and UTF-16 at every Windows call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velmic/file_io.h"

namespace velmic {

// Outputs are written to a hidden temporary file beside their target, marked
// for deletion until the moment it takes its name, so that an ended process
// leaves nothing; a replaced file is swapped with ReplaceFileW, which keeps
// its attributes, security and alternate streams.
class SystemFileSystem final : public FileSystem {
public:
    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;
    bool nameTaken(const std::string& name) override;
    bool sameFile(const std::string& first, const std::string& second) override;
};

// The descriptor a name stands for: none on Windows, whose names of devices
// (CON, CONOUT$ and the rest) are refused as outputs; "-" is standard output.
std::optional<int> descriptorNamed(const std::string& name);

// An output written straight through a C runtime descriptor the process
// already has open, such as its standard output, in binary: bytes go to
// the handle behind it as they are, with no line ends added.
CreatedOutput descriptorOutput(int fd, Flush flush);

}  // namespace velmic
