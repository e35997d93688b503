/*
 * Wraps the real file system's inputs and outputs in objects that count bytes and break at a set
 * point. Faults are looked up by exact name when a file is opened or created and copied into the
 * wrapper, so a fault set later touches only later opens. Names without a fault get the real
 * object itself.
 */
#include "faulty_file_system.h"

#include <algorithm>

namespace velmic::test {
namespace {

class FaultyInput final : public InputFile {
public:
    FaultyInput(std::unique_ptr<InputFile> inner, FaultyFileSystem::InputFault fault)
        : m_inner(std::move(inner)), m_fault(fault) {}

    // Shortens a read that would cross a limit, so the bytes before it still arrive: with
    // failAfter 10 and reads of 8, the results are 8, 2 and then -1.
    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        std::int64_t allowed = static_cast<std::int64_t>(size);
        if (m_fault.failAfter >= 0) {
            if (m_done >= m_fault.failAfter) {
                if (m_fault.thrown) std::rethrow_exception(m_fault.thrown);
                return -1;
            }
            allowed = std::min(allowed, m_fault.failAfter - m_done);
        }
        if (m_fault.endAfter >= 0) allowed = std::min(allowed, std::max<std::int64_t>(0, m_fault.endAfter - m_done));
        // The end is reported without asking the inner file, which may well have more to give.
        if (allowed == 0) return 0;
        const std::int64_t got = m_inner->read(buffer, static_cast<std::size_t>(allowed));
        if (got > 0) m_done += got;
        return got;
    }
    // Stays the real length even with endAfter set, so a reader meets a file that ends before its
    // stated length.
    std::int64_t length() override { return m_inner->length(); }

private:
    std::unique_ptr<InputFile> m_inner;
    FaultyFileSystem::InputFault m_fault;
    std::int64_t m_done = 0;
};

class FaultyOutput final : public OutputFile {
public:
    FaultyOutput(std::unique_ptr<OutputFile> inner, FaultyFileSystem::OutputFault fault)
        : m_inner(std::move(inner)), m_fault(fault) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        // A write that lands exactly on the limit succeeds. With failAfter 100 and 60 written, a
        // write of 64 passes 40 bytes on and then fails, leaving a partial output behind.
        if (m_fault.failAfter >= 0 && m_written + static_cast<std::int64_t>(size) > m_fault.failAfter) {
            const auto part = static_cast<std::size_t>(std::max<std::int64_t>(0, m_fault.failAfter - m_written));
            m_inner->write(data, part);
            m_written += static_cast<std::int64_t>(part);
            return false;
        }
        m_written += static_cast<std::int64_t>(size);
        return m_inner->write(data, size);
    }
    // Everything goes through write(), so faults are never skipped by a kernel copy.
    bool commit() override { return !m_fault.failCommit && m_inner->commit(); }

private:
    std::unique_ptr<OutputFile> m_inner;
    FaultyFileSystem::OutputFault m_fault;
    std::int64_t m_written = 0;
};

}  // namespace

std::unique_ptr<InputFile> FaultyFileSystem::openForReading(const std::string& name) {
    auto inner = m_system.openForReading(name);
    const auto fault = m_inputFaults.find(name);
    if (!inner || fault == m_inputFaults.end()) return inner;
    return std::make_unique<FaultyInput>(std::move(inner), fault->second);
}

std::unique_ptr<OutputFile> FaultyFileSystem::createOutput(const std::string& name) {
    const auto fault = m_outputFaults.find(name);
    // Checked before the real call, so a refused output leaves no trace on disk.
    if (fault != m_outputFaults.end() && fault->second.refuseCreate) return nullptr;
    auto inner = m_system.createOutput(name);
    if (!inner || fault == m_outputFaults.end()) return inner;
    return std::make_unique<FaultyOutput>(std::move(inner), fault->second);
}

std::int64_t FaultyFileSystem::measure(const std::string& name) {
    const auto size = m_measuredSizes.find(name);
    return size != m_measuredSizes.end() ? size->second : m_system.measure(name);
}

}  // namespace velmic::test
