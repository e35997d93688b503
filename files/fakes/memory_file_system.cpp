/*
 * Keeps each file as a shared byte vector in a map from name to content. Inputs share the vector
 * they opened, while a MemoryOutput gathers its bytes privately and reaches the map only through
 * put() in commit(). Whether a name still leads to the same file is judged by the vector's
 * address, so put() must make a new vector and append() must change the existing one. An output
 * refers back to its file system, which must outlive it.
 */
#include "memory_file_system.h"

#include <cerrno>

#include "memory_input.h"

namespace velmic::fakes {
namespace {

class MemoryOutput final : public OutputFile {
public:
    MemoryOutput(MemoryFileSystem& owner, std::string name, Replace replace, std::shared_ptr<const Bytes> replaced)
        : m_owner(owner), m_name(std::move(name)), m_replace(replace), m_replaced(std::move(replaced)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (m_committed) return false;
        m_content.insert(m_content.end(), data, data + size);
        return true;
    }

    OutputStatus commit() override {
        if (m_committed) return OutputStatus::Failed;
        // Looked up again because the name may have been put since createOutput() checked it.
        const Bytes* now = m_owner.find(m_name);
        if (m_replace == Replace::Never && now) return OutputStatus::NameTaken;
        // Compares addresses, not bytes: a put() of identical content still gives NameChanged,
        // while an append() does not. Holding m_replaced keeps its address from being reused by a
        // newer vector. Both are null when the name was free at the start and still is.
        if (now != m_replaced.get()) return OutputStatus::NameChanged;
        m_owner.put(m_name, std::move(m_content));
        m_committed = true;
        return OutputStatus::Ready;
    }

private:
    MemoryFileSystem& m_owner;
    std::string m_name;
    Replace m_replace;
    std::shared_ptr<const Bytes> m_replaced;  // what had the name at the start; kept so it is known again
    Bytes m_content;
    bool m_committed = false;
};

}  // namespace

void MemoryFileSystem::put(const std::string& name, Bytes content) {
    // Assigning into the old vector instead would change the bytes under inputs already open on
    // it.
    m_files[name] = std::make_shared<Bytes>(std::move(content));
}

void MemoryFileSystem::append(const std::string& name, const Bytes& bytes) {
    const auto content = file(name);
    if (content) content->insert(content->end(), bytes.begin(), bytes.end());
}

const Bytes* MemoryFileSystem::find(const std::string& name) const { return file(name).get(); }

std::vector<std::string> MemoryFileSystem::names() const {
    std::vector<std::string> result;
    for (const auto& entry : m_files) result.push_back(entry.first);
    return result;
}

std::shared_ptr<Bytes> MemoryFileSystem::file(const std::string& name) const {
    const auto entry = m_files.find(name);
    return entry == m_files.end() ? nullptr : entry->second;
}

OpenedInput MemoryFileSystem::openInput(const std::string& name) {
    auto content = file(name);
    if (!content) return {nullptr, SystemError::posix(ENOENT)};
    return {std::make_unique<MemoryInput>(std::move(content)), {}};
}

CreatedOutput MemoryFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    if (name.empty()) return {OutputStatus::Failed, nullptr};
    auto existing = file(name);
    if (existing && policy.replace == Replace::Never) return {OutputStatus::NameTaken, nullptr};
    // existing is null for a new name, which commit() then expects to find still free.
    return {OutputStatus::Ready, std::make_unique<MemoryOutput>(*this, name, policy.replace, std::move(existing))};
}

std::int64_t MemoryFileSystem::measure(const std::string& name) {
    const auto content = file(name);
    return content ? static_cast<std::int64_t>(content->size()) : -1;
}

bool MemoryFileSystem::nameTaken(const std::string& name) { return file(name) != nullptr; }

bool MemoryFileSystem::sameFile(const std::string& first, const std::string& second) {
    // Equal names are not enough: a name with no file gives false.
    return first == second && file(first) != nullptr;
}

}  // namespace velmic::fakes
