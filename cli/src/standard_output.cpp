#include "velmic/cli/standard_output.h"

#include "velmic/system_file_system.h"

namespace velmic::cli {
namespace {

// Bytes sent down a stream cannot be taken back, so unlike a file this
// output is visible as it is written; the codec checks everything it can
// before the first byte, which leaves only read and write errors midway.
class DescriptorOutputFile final : public OutputFile {
public:
    explicit DescriptorOutputFile(int fd) : m_fd(fd) {}

    bool write(const std::uint8_t* data, std::size_t size) override { return writeAll(m_fd, data, size); }

    // The descriptor belongs to the process and stays open.
    bool commit() override { return true; }

private:
    int m_fd;
};

}  // namespace

bool isStandardOutputName(const std::string& name) { return name == kStandardOutputName; }

StandardOutputFileSystem::StandardOutputFileSystem(FileSystem& files, int standardOutputFd)
    : m_files(files), m_standardOutputFd(standardOutputFd) {}

std::unique_ptr<InputFile> StandardOutputFileSystem::openForReading(const std::string& name) {
    return m_files.openForReading(name);
}

std::unique_ptr<OutputFile> StandardOutputFileSystem::createOutput(const std::string& name) {
    if (isStandardOutputName(name)) return std::make_unique<DescriptorOutputFile>(m_standardOutputFd);
    return m_files.createOutput(name);
}

std::int64_t StandardOutputFileSystem::measure(const std::string& name) { return m_files.measure(name); }

}  // namespace velmic::cli
