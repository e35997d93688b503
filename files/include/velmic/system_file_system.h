// The operating system's files behind the file interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "velmic/file_io.h"

namespace velmic {

class SystemFileSystem final : public FileSystem {
public:
    std::unique_ptr<InputFile> openForReading(const std::string& name) override;
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override;
};

// Writes all of data to a POSIX file descriptor, carrying on after short
// writes and interruptions; false on an error.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace velmic
