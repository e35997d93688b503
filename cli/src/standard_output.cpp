/*
 * Lets a command write to standard output or another descriptor as if it were a file, and counts
 * what has gone out. createOutput picks the output and wraps those written as they come in a
 * CountedOutput, which adds to the file system's total. runFileCommand reads that total after a
 * failure.
 */
#include "cli/standard_output.h"

#include "files/system_file_system.h"

namespace velmic::cli {
namespace {

class CountedOutput final : public ForwardingOutputFile {
public:
    CountedOutput(std::unique_ptr<OutputFile> inner, std::int64_t& count)
        : ForwardingOutputFile(std::move(inner)), m_count(count) {}

    // Counts only a write that succeeded, so a failed one may have sent bytes that are not in the
    // total.
    bool write(const std::uint8_t* data, std::size_t size) override {
        if (!inner().write(data, size)) return false;
        m_count += static_cast<std::int64_t>(size);
        return true;
    }
    CopyResult copyFrom(InputFile& input, std::int64_t maxBytes) override {
        const CopyResult copied = inner().copyFrom(input, maxBytes);
        if (copied.status == CopyResult::Status::Copied) m_count += copied.bytes;
        return copied;
    }

private:
    // Belongs to the file system, which must outlive this file.
    std::int64_t& m_count;
};

}  // namespace

bool isStandardOutputName(const std::string& name) { return name == kStandardOutputName; }

bool writtenAsItComes(const std::string& name) {
    return isStandardOutputName(name) || descriptorNamed(name).has_value();
}

// Written in place, whether or not replacing is allowed: the codec checks
// everything it can before the first byte, which leaves only read and write
// errors midway.
CreatedOutput StandardOutputFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    CreatedOutput created = isStandardOutputName(name) ? descriptorOutput(m_standardOutputFd, policy.flush)
                                                       : ForwardingFileSystem::createOutput(name, policy);
    // A failed creation has no file to wrap and is returned unchanged.
    if (created.file && writtenAsItComes(name))
        created.file = std::make_unique<CountedOutput>(std::move(created.file), m_streamedBytes);
    return created;
}

}  // namespace velmic::cli
