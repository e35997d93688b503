/*
 * Wraps another file system so that chosen files fail at chosen points. Opening or creating looks
 * the name up in the fault maps; a name with no entry gets the inner file untouched, while one
 * with an entry is refused at once or wrapped in a file that counts its bytes and strikes when the
 * count reaches the fault. Each strike is reported to the owning file system before an error is
 * returned or the configured exception thrown. The wrapped files keep a reference to that owner,
 * which must outlive them.
 */
#include "faulty_file_system.h"

#include <algorithm>
#include <utility>

namespace velmic::fakes {
namespace {

using InputFault = FaultyFileSystem::InputFault;
using OutputFault = FaultyFileSystem::OutputFault;

// The action is cleared before it runs, so it cannot run a second time even if it throws or leads
// back here.
void runOnce(std::function<void()>& action) {
    if (action) std::exchange(action, nullptr)();
}

class FaultyInput final : public ForwardingInputFile {
public:
    FaultyInput(std::unique_ptr<InputFile> inner, InputFault fault, FaultyFileSystem& owner)
        : ForwardingInputFile(std::move(inner)), m_fault(std::move(fault)), m_owner(owner) {}

    // Reads are cut short so that they stop exactly at the fault. With failAt 100, readPiece 64
    // and 128 bytes asked each time, a long enough file gives 64, then 36, and the third read
    // strikes.
    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        if (m_position >= m_fault.moveAt) runOnce(m_fault.move);
        if (m_fault.failAt >= 0 && m_position >= m_fault.failAt) return strike(-1);
        std::int64_t allowed = static_cast<std::int64_t>(size);
        // An end where the file really ends is no fault.
        if (m_fault.endAt >= 0 && m_fault.endAt < inner().length()) {
            // Looks like the end of a shortened file: 0 bytes rather than -1.
            if (m_position >= m_fault.endAt) return strike(0);
            allowed = std::min(allowed, m_fault.endAt - m_position);
        }
        if (m_fault.failAt >= 0) allowed = std::min(allowed, m_fault.failAt - m_position);
        if (m_fault.readPiece > 0) allowed = std::min(allowed, static_cast<std::int64_t>(m_fault.readPiece));
        const std::int64_t got = inner().read(buffer, static_cast<std::size_t>(allowed));
        if (got > 0) m_position += got;
        return got;
    }

    // Bytes passed over or copied by the kernel would pass the faults by.
    std::int64_t skip(std::int64_t count) override { return InputFile::skip(count); }
    std::optional<SystemHandle> systemHandle() const override { return std::nullopt; }
    SystemError lastError() const override { return m_struck ? m_fault.cause : inner().lastError(); }

private:
    // The strike is noted before throwing, since a throw skips the rest; lastError() then still
    // answers from the inner file.
    std::int64_t strike(std::int64_t result) {
        m_owner.noteFaultStruck();
        if (m_fault.thrown) std::rethrow_exception(m_fault.thrown);
        m_struck = true;
        return result;
    }

    InputFault m_fault;
    FaultyFileSystem& m_owner;
    std::int64_t m_position = 0;
    bool m_struck = false;
};

class FaultyOutput final : public ForwardingOutputFile {
public:
    FaultyOutput(std::unique_ptr<OutputFile> inner, OutputFault fault, FaultyFileSystem& owner)
        : ForwardingOutputFile(std::move(inner)), m_fault(std::move(fault)), m_owner(owner) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        runOnce(m_fault.atFirstWrite);
        const auto wanted = static_cast<std::int64_t>(size);
        // A failing write first passes on the part that still fits: with failAt 10 and 8 bytes
        // written, a write of 5 hands on 2 and returns false. A write ending exactly at failAt
        // goes through.
        if (m_fault.failAt >= 0 && m_written + wanted > m_fault.failAt) {
            const auto part = static_cast<std::size_t>(std::max<std::int64_t>(0, m_fault.failAt - m_written));
            inner().write(data, part);
            m_written += static_cast<std::int64_t>(part);
            m_owner.noteFaultStruck();
            if (m_fault.thrown) std::rethrow_exception(m_fault.thrown);
            m_struck = true;
            return false;
        }
        m_written += wanted;
        return inner().write(data, size);
    }

    // Everything goes through write(), so that no fault is passed by.
    CopyResult copyFrom(InputFile&, std::int64_t) override { return {CopyResult::Status::Unsupported, 0}; }

    OutputStatus commit() override {
        runOnce(m_fault.beforeCommit);
        // The inner commit is not reached, though beforeCommit has already run.
        if (m_fault.failCommit) {
            m_owner.noteFaultStruck();
            if (m_fault.thrown) std::rethrow_exception(m_fault.thrown);
            m_struck = true;
            return OutputStatus::Failed;
        }
        return inner().commit();
    }

    SystemError lastError() const override { return m_struck ? m_fault.cause : inner().lastError(); }

private:
    OutputFault m_fault;
    FaultyFileSystem& m_owner;
    std::int64_t m_written = 0;
    bool m_struck = false;
};

}  // namespace

OpenedInput FaultyFileSystem::openInput(const std::string& name) {
    const auto fault = m_inputFaults.find(name);
    if (fault == m_inputFaults.end()) return inner().openInput(name);
    if (fault->second.refuseOpen) {
        noteFaultStruck();
        if (fault->second.thrown) std::rethrow_exception(fault->second.thrown);
        return {nullptr, fault->second.cause};
    }
    OpenedInput opened = inner().openInput(name);
    // Each opened file gets its own copy of the fault, so its one-time actions can run again when
    // the same name is opened again.
    if (opened.file) opened.file = std::make_unique<FaultyInput>(std::move(opened.file), fault->second, *this);
    return opened;
}

CreatedOutput FaultyFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    const auto fault = m_outputFaults.find(name);
    if (fault == m_outputFaults.end()) return inner().createOutput(name, policy);
    if (fault->second.refuseCreate) {
        noteFaultStruck();
        if (fault->second.thrown) std::rethrow_exception(fault->second.thrown);
        return {OutputStatus::Failed, nullptr, fault->second.cause};
    }
    CreatedOutput created = inner().createOutput(name, policy);
    if (created.file) created.file = std::make_unique<FaultyOutput>(std::move(created.file), fault->second, *this);
    return created;
}

std::int64_t FaultyFileSystem::measure(const std::string& name) {
    const auto size = m_measuredSizes.find(name);
    // A set size answers without asking the inner file system, so it can differ from what reading
    // gives.
    return size != m_measuredSizes.end() ? size->second : inner().measure(name);
}

}  // namespace velmic::fakes
