/*
 * Serves reads and writes from a map of named byte vectors and injects the configured faults.
 * Opening a file hands the stream its content or name, a copy of the fault settings and a
 * reference to the file system, which must therefore outlive the stream. Outputs gather bytes
 * privately and reach the map only on commit. A fault is noted when it takes effect, not when it
 * is configured.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace velmic::fuzz {
namespace {

class MemoryInput final : public InputFile {
public:
    MemoryInput(std::shared_ptr<const Bytes> content, MemoryFileSystem::InputFault fault, MemoryFileSystem& owner)
        : m_content(std::move(content)), m_fault(fault), m_owner(owner) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        // Checked before the early end, so when both faults sit at the same offset the read fails
        // instead of ending.
        if (m_fault.failAt >= 0 && m_position >= m_fault.failAt) {
            m_owner.noteFaultStruck();
            return -1;
        }
        std::int64_t end = static_cast<std::int64_t>(m_content->size());
        // An early end at or beyond the real length changes nothing and is not noted as a fault.
        if (m_fault.endAt >= 0 && m_fault.endAt < end) {
            if (m_position >= m_fault.endAt) {
                m_owner.noteFaultStruck();
                return 0;
            }
            end = m_fault.endAt;
        }
        // Bytes before the failing offset are still delivered: with failAt 10, a first read of 64
        // returns 10 and the next returns -1. If the content ends before failAt, reads end
        // normally with 0.
        if (m_fault.failAt >= 0) end = std::min(end, m_fault.failAt);
        std::int64_t count = std::min(static_cast<std::int64_t>(size), end - m_position);
        if (m_fault.readPiece > 0) count = std::min(count, static_cast<std::int64_t>(m_fault.readPiece));
        if (count <= 0) return 0;
        std::memcpy(buffer, m_content->data() + m_position, static_cast<std::size_t>(count));
        m_position += count;
        return count;
    }

    std::int64_t length() override { return static_cast<std::int64_t>(m_content->size()); }

private:
    std::shared_ptr<const Bytes> m_content;
    MemoryFileSystem::InputFault m_fault;
    MemoryFileSystem& m_owner;
    std::int64_t m_position = 0;
};

class MemoryOutput final : public OutputFile {
public:
    MemoryOutput(std::string name, MemoryFileSystem::OutputFault fault, MemoryFileSystem& owner)
        : m_name(std::move(name)), m_fault(fault), m_owner(owner) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (m_committed) return false;
        // A write is refused whole, keeping none of its bytes: with failAt 10, writes of 6 and 4
        // pass and one more byte fails.
        if (m_fault.failAt >= 0 && static_cast<std::int64_t>(m_content.size() + size) > m_fault.failAt) {
            m_owner.noteFaultStruck();
            return false;
        }
        m_content.insert(m_content.end(), data, data + size);
        return true;
    }

    bool commit() override {
        if (m_committed) return false;
        if (m_fault.failCommit) {
            m_owner.noteFaultStruck();
            return false;
        }
        // Until this point the map still holds any earlier file of that name, and an output
        // dropped without commit leaves it untouched. The content is moved out, so the flag set
        // next must block later writes and commits.
        m_owner.put(m_name, std::move(m_content));
        m_committed = true;
        return true;
    }

private:
    std::string m_name;
    MemoryFileSystem::OutputFault m_fault;
    MemoryFileSystem& m_owner;
    Bytes m_content;
    bool m_committed = false;
};

}  // namespace

void MemoryFileSystem::put(const std::string& name, Bytes content) {
    m_files[name] = std::make_shared<const Bytes>(std::move(content));
}

const Bytes* MemoryFileSystem::find(const std::string& name) const {
    const auto file = m_files.find(name);
    // The pointer is borrowed: it lasts until the name is put again, or longer if an open input
    // still shares the old content.
    return file == m_files.end() ? nullptr : file->second.get();
}

std::vector<std::string> MemoryFileSystem::names() const {
    std::vector<std::string> result;
    for (const auto& file : m_files) result.push_back(file.first);
    return result;
}

std::unique_ptr<InputFile> MemoryFileSystem::openForReading(const std::string& name) {
    const auto file = m_files.find(name);
    if (file == m_files.end()) return nullptr;
    const auto fault = m_inputFaults.find(name);
    // The fault is copied at opening, so changing it later affects only inputs opened afterwards.
    return std::make_unique<MemoryInput>(file->second, fault == m_inputFaults.end() ? InputFault{} : fault->second,
                                         *this);
}

std::unique_ptr<OutputFile> MemoryFileSystem::createOutput(const std::string& name) {
    if (name.empty()) return nullptr;
    const auto fault = m_outputFaults.find(name);
    return std::make_unique<MemoryOutput>(name, fault == m_outputFaults.end() ? OutputFault{} : fault->second, *this);
}

std::int64_t MemoryFileSystem::measure(const std::string& name) {
    const auto file = m_files.find(name);
    return file == m_files.end() ? -1 : static_cast<std::int64_t>(file->second->size());
}

}  // namespace velmic::fuzz
