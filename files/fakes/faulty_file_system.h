// A file system over another, in memory or on disk, that fails where a test
// or a fuzz run tells it to: opens and creations refused, reads or writes
// that break after a number of bytes, inputs that end early, outputs that
// cannot be put in place, errors thrown as memory or threads running out
// would be. It also plays other programs' moves at fixed points (a file
// that grows once it is being read, a name that appears before an output is
// put in place), so that races happen the same way every time.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "files/forwarding_file_system.h"

namespace velmic::fakes {

class FaultyFileSystem final : public ForwardingFileSystem {
public:
    struct InputFault {
        std::int64_t failAt = -1;      // a read at or beyond this offset fails
        std::int64_t endAt = -1;       // the file seems to end here, though it measures more
        std::size_t readPiece = 0;     // at most this many bytes per read; 0: no limit
        bool refuseOpen = false;       // it cannot be opened
        std::exception_ptr thrown{};   // thrown where the failure set above strikes, instead of it
        std::function<void()> move{};  // another program's move: runs once, as a read at or past moveAt begins
        std::int64_t moveAt = 0;
        SystemError cause{};  // what the system gives as the reason for a refused open or a failed read
    };
    struct OutputFault {
        std::int64_t failAt = -1;  // a write that would pass this many bytes fails, once the bytes before are written
        bool failCommit = false;   // it cannot be put in place
        bool refuseCreate = false;
        std::exception_ptr thrown{};           // thrown where the failure set above strikes, instead of it
        std::function<void()> atFirstWrite{};  // runs as the first byte is written: the work has begun
        std::function<void()> beforeCommit{};  // runs just before the output is put in place
        SystemError cause{};  // what the system gives as the reason for a refused creation or a failed write or commit
    };

    explicit FaultyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    void setInputFault(const std::string& name, InputFault fault) { m_inputFaults[name] = std::move(fault); }
    void setOutputFault(const std::string& name, OutputFault fault) { m_outputFaults[name] = std::move(fault); }
    // The size measure() reports for name, whatever the file holds.
    void setMeasuredSize(const std::string& name, std::int64_t size) { m_measuredSizes[name] = size; }

    // Whether any failure set struck; it may strike on the thread that runs the engine.
    bool faultStruck() const { return m_faultStruck; }
    void noteFaultStruck() { m_faultStruck = true; }

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;

private:
    std::map<std::string, InputFault> m_inputFaults;
    std::map<std::string, OutputFault> m_outputFaults;
    std::map<std::string, std::int64_t> m_measuredSizes;
    std::atomic<bool> m_faultStruck{false};
};

}  // namespace velmic::fakes
