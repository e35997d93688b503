// A file system over the real one that fails where a test tells it to:
// reads or writes that break after a number of bytes, inputs that end
// early, outputs that cannot be put in place.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "velmic/system_file_system.h"

namespace velmic::test {

class FaultyFileSystem final : public FileSystem {
public:
    struct InputFault {
        std::int64_t failAfter = -1;  // a read error once this many bytes were read
        std::int64_t endAfter = -1;   // the end of the file once this many bytes were read
        std::exception_ptr thrown;    // with failAfter: thrown instead of a read error
    };
    struct OutputFault {
        std::int64_t failAfter = -1;  // a write error once this many bytes were written
        bool failCommit = false;
        bool refuseCreate = false;
    };

    void setInputFault(const std::string& name, InputFault fault) { m_inputFaults[name] = fault; }
    void setOutputFault(const std::string& name, OutputFault fault) { m_outputFaults[name] = fault; }
    // The size measure reports for name, whatever the file holds.
    void setMeasuredSize(const std::string& name, std::int64_t size) { m_measuredSizes[name] = size; }

    std::unique_ptr<InputFile> openForReading(const std::string& name) override;
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override;

private:
    SystemFileSystem m_system;
    std::map<std::string, InputFault> m_inputFaults;
    std::map<std::string, OutputFault> m_outputFaults;
    std::map<std::string, std::int64_t> m_measuredSizes;
};

}  // namespace velmic::test
