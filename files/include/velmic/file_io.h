// The file operations the codec and the bitmap reader need, behind
// interfaces so tests can put failing readers and writers in their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velmic {

class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads up to size bytes; returns how many were read, 0 at the end of
    // the file, or -1 on a read error.
    virtual std::int64_t read(std::uint8_t* buffer, std::size_t size) = 0;
    // The file's current length in bytes, or -1 when it cannot be told.
    virtual std::int64_t length() = 0;
    // Moves the read position count bytes on, or to the end of the file if
    // that comes first; returns how many bytes were passed over, or -1 on a
    // read error. This reads and drops them; files that can seek override it.
    virtual std::int64_t skip(std::int64_t count);
    // The operating system's descriptor behind the file, read from its
    // current position, where there is one: outputs may then copy from it
    // without passing the bytes through memory.
    virtual std::optional<int> descriptor() const { return std::nullopt; }
};

// An output that only appears under its name once commit() succeeds.
// Destroying it uncommitted removes every trace of it.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;

    struct CopyResult {
        enum class Status { Copied, Unsupported, ReadError, WriteError } status;
        std::int64_t bytes = 0;  // with Copied: 0 means the input is at its end
    };
    // Appends up to maxBytes from the input's current position without
    // passing them through user memory, where the platform allows it.
    virtual CopyResult copyFrom(InputFile& /*input*/, std::int64_t /*maxBytes*/) {
        return {CopyResult::Status::Unsupported, 0};
    }
    // Puts the finished output in place of its target; false when that fails.
    virtual bool commit() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // nullptr when the file cannot be opened for reading.
    virtual std::unique_ptr<InputFile> openForReading(const std::string& name) = 0;
    // A new output for name, written beside it; nullptr when it cannot be created.
    virtual std::unique_ptr<OutputFile> createOutput(const std::string& name) = 0;
    // The length of the named file, -1 when it cannot be opened.
    virtual std::int64_t measure(const std::string& name) = 0;
};

// Reads until size bytes are in buffer or the input ends; returns the count
// read or -1 on a read error.
std::int64_t readFully(InputFile& input, std::uint8_t* buffer, std::size_t size);

}  // namespace velmic
