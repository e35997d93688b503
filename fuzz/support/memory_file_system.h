// Files held in memory, so a fuzz run touches no disk, with faults that a
// run can switch on per file: a read error, an early end, a write error, a
// failed commit. It records whether a fault actually struck, which decides
// the outcome an operation owes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velmic/file_io.h"

namespace velmic::fuzz {

using Bytes = std::vector<std::uint8_t>;

class MemoryFileSystem final : public FileSystem {
public:
    struct InputFault {
        std::int64_t failAt = -1;   // a read at or beyond this offset fails
        std::int64_t endAt = -1;    // the file seems to end here, though measure() told more
        std::size_t readPiece = 0;  // at most this many bytes per read; 0: no limit
    };
    struct OutputFault {
        std::int64_t failAt = -1;  // a write that would pass this many bytes fails
        bool failCommit = false;
    };

    void put(const std::string& name, Bytes content);
    // nullptr when no file has that name.
    const Bytes* find(const std::string& name) const;
    std::vector<std::string> names() const;

    void setInputFault(const std::string& name, InputFault fault) { m_inputFaults[name] = fault; }
    void setOutputFault(const std::string& name, OutputFault fault) { m_outputFaults[name] = fault; }
    bool faultStruck() const { return m_faultStruck; }
    // Outputs may be written from the engine's writer thread.
    void noteFaultStruck() { m_faultStruck = true; }

    std::unique_ptr<InputFile> openForReading(const std::string& name) override;
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override;

private:
    // Shared so that an open input keeps reading what it opened, even when an
    // output of the same name replaces the file meanwhile.
    std::map<std::string, std::shared_ptr<const Bytes>> m_files;
    std::map<std::string, InputFault> m_inputFaults;
    std::map<std::string, OutputFault> m_outputFaults;
    std::atomic<bool> m_faultStruck{false};
};

}  // namespace velmic::fuzz
