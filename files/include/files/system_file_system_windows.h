// The files of Windows behind the file interfaces. Names are UTF-8 inside
// Velmic and UTF-16 at every Windows call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/file_io.h"

namespace velmic {

// The calls that give a finished output its name, behind an interface so
// that a test can make them fail as Windows says they may, midway, which no
// folder a test can make brings about.
class PlacementCalls {
public:
    virtual ~PlacementCalls() = default;
    // ReplaceFileW without a backup; false with the thread's last error set.
    virtual bool replace(const wchar_t* replaced, const wchar_t* replacement);
    // MoveFileExW; false with the thread's last error set.
    virtual bool move(const wchar_t* from, const wchar_t* to, unsigned long flags);
};

// Outputs are written to a hidden temporary file beside their target, marked
// for deletion until the moment it takes its name, so that an ended process
// leaves nothing; a replaced file is swapped with ReplaceFileW, which keeps
// its attributes, security and alternate streams.
class SystemFileSystem final : public FileSystem {
public:
    SystemFileSystem() : m_calls(m_ownCalls) {}
    explicit SystemFileSystem(PlacementCalls& calls) : m_calls(calls) {}

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;
    bool nameTaken(const std::string& name) override;
    bool sameFile(const std::string& first, const std::string& second) override;

private:
    PlacementCalls m_ownCalls;
    PlacementCalls& m_calls;
};

// The descriptor a name stands for: none on Windows, whose names of devices
// (CON, CONOUT$ and the rest) are refused as outputs; "-" is standard output.
std::optional<int> descriptorNamed(const std::string& name);

// An output written straight through a C runtime descriptor the process
// already has open, such as its standard output, in binary: bytes go to
// the handle behind it as they are, with no line ends added.
CreatedOutput descriptorOutput(int fd, Flush flush);

}  // namespace velmic
