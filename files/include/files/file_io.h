// The file operations the codec and the bitmap reader need, behind
// interfaces so tests can put failing readers and writers in their place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/system_error.h"

namespace velmic {

// An open file as the operating system knows it: a descriptor on POSIX, a
// HANDLE on Windows.
using SystemHandle = std::intptr_t;

// Who may read a file, in the three classes both systems can tell apart:
// its owner, the owner's group and everyone else. On POSIX they are the
// read bits of the file's mode (0400, 0040 and 0004).
struct Readers {
    bool owner = true;
    bool group = true;
    bool others = true;

    // Those of these readers whom other lets read too.
    Readers narrowedTo(const Readers& other) const {
        return {owner && other.owner, group && other.group, others && other.others};
    }
    bool operator==(const Readers& other) const {
        return owner == other.owner && group == other.group && others == other.others;
    }
};

// A file's length and the time its bytes or attributes last changed, taken
// at one moment: two taken at different moments differ when the file was
// written, cut or grown between them, whatever its length.
struct FileStamp {
    std::int64_t length = -1;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp& other) const {
        return length == other.length && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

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
    // The operating system's handle behind the file, read from its current
    // position, where there is one: an output of the same system may then
    // copy from it without passing the bytes through memory.
    virtual std::optional<SystemHandle> systemHandle() const { return std::nullopt; }
    // Who may read the file; an output made from it is readable by no more.
    virtual Readers readers() const { return {}; }
    // The file's stamp now, where the system keeps a change time for it.
    virtual std::optional<FileStamp> stamp() const { return std::nullopt; }
    // Why the last read, length or skip that failed did, where the system said.
    virtual SystemError lastError() const { return {}; }
};

// An input opened for reading, or why it could not be.
struct OpenedInput {
    std::unique_ptr<InputFile> file;  // null when it cannot be opened
    SystemError cause{};              // why, where the system said
};

// What became of creating an output, or of putting it in place.
enum class OutputStatus {
    Ready,  // created, or put in place
    // Put in place, with its bytes on the disk, but its folder could not be
    // flushed after it took its name: a power cut may still lose the name.
    PlacedUnflushed,
    NameTaken,    // replacing was not allowed and something has the name, from the start or since
    NameChanged,  // the name no longer leads to what it led to when the output was created
    Failed,       // cannot be created, or cannot be put in place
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
    // Puts the finished output in place of its target, as its policy says.
    virtual OutputStatus commit() = 0;
    // Why the last write, copy or commit that failed did, where the system
    // said; after PlacedUnflushed, why the folder could not be flushed.
    virtual SystemError lastError() const { return {}; }
};

// Whether an output may take the place of something that has its name.
enum class Replace {
    Never,    // put in place only where nothing has the name, at the start and at the end
    Allowed,  // an existing file, or the file a link names, is replaced
};

// When an output is flushed to the disk before it counts as in place:
// its bytes before it takes its name, and its folder after.
enum class Flush {
    Never,          // left to the system, as cp does
    WhenReplacing,  // only when it replaces an existing file, as an editor saving a document does
    Always,
};

// Whether an output is flushed to the disk before it takes its name, when
// it replaces an existing file or not.
constexpr bool flushes(Flush flush, bool replacesAFile) {
    return flush == Flush::Always || (flush == Flush::WhenReplacing && replacesAFile);
}

struct OutputPolicy {
    Replace replace = Replace::Allowed;
    Flush flush = Flush::Never;
    // The files the output is made from: no one who cannot read all of them
    // may read the output. They stay open until the output is put in place.
    std::vector<const InputFile*> madeFrom;
    // A secret (a decrypted file), for its owner's eyes alone from the
    // moment it is created: POSIX gives every output that until it takes
    // its name; on Windows its file gets an access list of its owner alone,
    // instead of the folder's, and keeps it.
    bool ownerOnly = false;
    // The most bytes the output will hold, when that is known before it is
    // written; -1 when it is not. A file system short of room may refuse
    // the output at once rather than fail part of the way through.
    std::int64_t sizeAtMost = -1;
};

struct CreatedOutput {
    OutputStatus status = OutputStatus::Failed;
    std::unique_ptr<OutputFile> file;  // set exactly when status is Ready
    SystemError cause{};               // with Failed: why, where the system said
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The file opened for reading, or why it cannot be.
    virtual OpenedInput openInput(const std::string& name) = 0;
    // nullptr when the file cannot be opened for reading.
    std::unique_ptr<InputFile> openForReading(const std::string& name) { return openInput(name).file; }
    // A new output for name, written beside it and put in place by commit().
    virtual CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) = 0;
    // The length of the named file, -1 when it cannot be opened.
    virtual std::int64_t measure(const std::string& name) = 0;
    // Whether anything has that name: a file of any kind, a folder, a link,
    // even one that leads nowhere. When that cannot be told, it is taken.
    virtual bool nameTaken(const std::string& name) = 0;
    // Whether both names lead to one and the same file, whatever links or
    // second names lead there; false when either leads nowhere.
    virtual bool sameFile(const std::string& first, const std::string& second) = 0;
};

// Reads until size bytes are in buffer or the input ends; returns the count
// read or -1 on a read error.
std::int64_t readFully(InputFile& input, std::uint8_t* buffer, std::size_t size);

// Who may read every one of inputs: everyone when there are none.
Readers readersOfAll(const std::vector<const InputFile*>& inputs);

}  // namespace velmic
