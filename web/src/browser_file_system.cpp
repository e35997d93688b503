/*
 * Keeps a map from names to the page's file numbers and carries reads, writes and errors between
 * the program's file interfaces and the browser page. Chosen files enter the map through
 * admitChosen, outputs through admitOutput once their commit succeeds, and every later lookup,
 * open or measurement goes by that map alone. Streams hold a page number for a reader or an output
 * and give it back when destroyed. Page calls report failure as a negative number, which becomes a
 * POSIX error that the stream keeps or the opening call returns.
 */
#include "browser_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "filetype/recovered_file_name.h"
#include "page_calls.h"
#include "page_stacks.h"

namespace velmic {
namespace {

// The page's words for the browser's refusals (browser_library.js), here
// in the numbering the rest of the program words: minus one of these.
enum class PageFailure { NoRoom = 1, NotFound, NotReadable, InUse, NotAllowed, Other };

// Owns the page's reader: the destructor closes it, and copying is deleted so that one reader is
// never closed twice.
class BrowserInput final : public InputFile {
public:
    BrowserInput(int reader, std::int64_t length) : m_reader(reader), m_length(length) {}
    ~BrowserInput() override { velmic_file_close(m_reader); }
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // The browser is waited for only when the reader holds nothing: a wait,
    // even one that ends at once, costs the browser more than a copy.
    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        const double held = velmic_file_take(m_reader, buffer, static_cast<double>(size));
        if (held > 0) return static_cast<std::int64_t>(held);
        const double got = waitFor([&] { return velmic_file_read(m_reader, buffer, static_cast<double>(size)); });
        // A negative result is a failure code, not a count; its cause is kept for lastError and
        // the caller sees only -1.
        if (got < 0) {
            m_error = pageFailureCause(got);
            return -1;
        }
        return static_cast<std::int64_t>(got);
    }

    // A chosen file's length is fixed when it is chosen: one changed since
    // then fails to read.
    std::int64_t length() override { return m_length; }

    std::int64_t skip(std::int64_t count) override {
        return static_cast<std::int64_t>(velmic_file_skip(m_reader, static_cast<double>(count)));
    }

    SystemError lastError() const override { return m_error; }

private:
    int m_reader;
    std::int64_t m_length;
    SystemError m_error{};
};

// Holds a reference to the file system that made it, which must therefore still exist when commit
// enters the finished file there.
class StagedOutput final : public OutputFile {
public:
    StagedOutput(BrowserFileSystem& files, int output, std::string name)
        : m_files(files), m_output(output), m_name(std::move(name)) {}
    // Uncommitted, it leaves nothing behind.
    ~StagedOutput() override {
        // A failed commit leaves m_committed false, so its output is discarded here too.
        if (!m_committed) velmic_output_discard(m_output);
    }
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    bool write(const std::uint8_t* data, std::size_t size) override {
        const int failure = velmic_output_write(m_output, data, static_cast<double>(size));
        if (failure < 0) {
            m_error = pageFailureCause(failure);
            return false;
        }
        // Counted only after a successful write, since this sum becomes the size that measure and
        // a later reader's length report.
        m_written += static_cast<std::int64_t>(size);
        return true;
    }

    OutputStatus commit() override {
        const int file = waitFor([&] { return velmic_output_commit(m_output, m_name.c_str()); });
        if (file < 0) {
            m_error = pageFailureCause(file);
            return OutputStatus::Failed;
        }
        m_committed = true;
        // Only now does the name lead to the new file; until then an entry already under that name
        // still opens the old one.
        m_files.admitOutput(m_name, file, m_written);
        return OutputStatus::Ready;
    }

    SystemError lastError() const override { return m_error; }

private:
    BrowserFileSystem& m_files;
    int m_output;
    std::string m_name;
    std::int64_t m_written = 0;
    bool m_committed = false;
    SystemError m_error{};
};

// A text the page allocated, taken over.
std::string takeText(char* text) {
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

}  // namespace

// The sign is dropped and the number matched to PageFailure: -1 gives ENOSPC, -2 gives ENOENT. A
// number outside the list ends as EIO, like Other.
SystemError pageFailureCause(double failure) {
    switch (static_cast<PageFailure>(static_cast<int>(-failure))) {
    case PageFailure::NoRoom: return SystemError::posix(ENOSPC);
    case PageFailure::NotFound: return SystemError::posix(ENOENT);
    case PageFailure::NotReadable: return SystemError::posix(EIO);
    case PageFailure::InUse: return SystemError::posix(EBUSY);
    case PageFailure::NotAllowed: return SystemError::posix(EACCES);
    case PageFailure::Other: break;
    }
    return SystemError::posix(EIO);
}

std::string BrowserFileSystem::admitChosen(int file) {
    const std::string name = takeText(velmic_file_name(file));
    const Entry chosen{file, static_cast<std::int64_t>(velmic_file_size(file)), velmic_file_modified(file)};
    // The same file chosen again, as far as a browser can tell: of the same
    // name, size and time of change.
    const auto otherFile = [this, &chosen](const std::string& candidate) {
        // A candidate is refused only if another file holds it. An output's entry has no time of
        // change, so it never equals a chosen file and its name is passed over.
        const auto found = m_entries.find(candidate);
        return found != m_entries.end() &&
               !(found->second.modified == chosen.modified && found->second.size == chosen.size);
    };
    const std::string admitted = firstFreeName(name, otherFile).value_or(name);
    // For a file chosen again this replaces the entry, so the name now leads to the page's newest
    // number for it.
    m_entries[admitted] = chosen;
    return admitted;
}

std::optional<int> BrowserFileSystem::fileNumber(const std::string& name) const {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return std::nullopt;
    return found->second.file;
}

void BrowserFileSystem::admitOutput(const std::string& name, int file, std::int64_t size) {
    m_entries[name] = Entry{file, size, std::nullopt};
}

OpenedInput BrowserFileSystem::openInput(const std::string& name) {
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return {nullptr, SystemError::posix(ENOENT)};
    return {std::make_unique<BrowserInput>(velmic_file_open(found->second.file), found->second.size), {}};
}

CreatedOutput BrowserFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    // Tested before the page is asked for anything, so a refused name leaves no staged output to
    // discard.
    if (policy.replace == Replace::Never && nameTaken(name)) return {OutputStatus::NameTaken, nullptr, {}};
    const int output =
        waitFor([&] { return velmic_output_create(name.c_str(), static_cast<double>(policy.sizeAtMost)); });
    if (output < 0) return {OutputStatus::Failed, nullptr, pageFailureCause(output)};
    return {OutputStatus::Ready, std::make_unique<StagedOutput>(*this, output, name), {}};
}

// Answers from the map without asking the page; -1 means the name is unknown, while 0 is an empty
// file.
std::int64_t BrowserFileSystem::measure(const std::string& name) {
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? -1 : found->second.size;
}

bool BrowserFileSystem::nameTaken(const std::string& name) { return m_entries.count(name) != 0; }

bool BrowserFileSystem::sameFile(const std::string& first, const std::string& second) {
    return first == second && nameTaken(first);
}

}  // namespace velmic
