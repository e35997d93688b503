// A file system over the real one that throws where a test tells it to, as
// the codec's callers see memory or threads running out.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "faulty_file_system.h"
#include "velmic/file_io.h"

namespace velmic::test {

class ThrowingFileSystem final : public FileSystem {
public:
    enum class Where {
        Open,    // opening name for reading
        Create,  // creating the output name
        Read,    // reading name once readAfter bytes of it were read
    };
    struct Fault {
        Where where = Where::Open;
        std::string name;
        std::int64_t readAfter = 0;
        std::exception_ptr error;
    };

    explicit ThrowingFileSystem(Fault fault);

    std::unique_ptr<InputFile> openForReading(const std::string& name) override;
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override { return m_files.measure(name); }

private:
    bool strikes(Where where, const std::string& name) const { return m_fault.where == where && m_fault.name == name; }

    FaultyFileSystem m_files;
    Fault m_fault;
};

}  // namespace velmic::test
