// Files held in memory, so that a test or a fuzz run touches no disk. Open
// inputs behave as on a POSIX system: one that is replaced keeps reading
// what it opened, one that is appended to reads on into the new bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "memory_input.h"

namespace velmic::fakes {

class MemoryFileSystem final : public FileSystem {
public:
    void put(const std::string& name, Bytes content);
    // Adds bytes to the end of a file, as another program writing it would.
    void append(const std::string& name, const Bytes& bytes);
    // nullptr when no file has that name.
    const Bytes* find(const std::string& name) const;
    std::vector<std::string> names() const;

    OpenedInput openInput(const std::string& name) override;
    // Replace::Never refuses a name that is taken at the start or by the
    // end; Replace::Allowed refuses one that was put or removed meanwhile.
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;
    std::int64_t measure(const std::string& name) override;
    bool nameTaken(const std::string& name) override;
    // Memory has no links: a file has one name.
    bool sameFile(const std::string& first, const std::string& second) override;

private:
    std::shared_ptr<Bytes> file(const std::string& name) const;

    std::map<std::string, std::shared_ptr<Bytes>> m_files;
};

}  // namespace velmic::fakes
