#include "watched_file_system.h"

#include <chrono>
#include <memory>
#include <utility>

namespace velmic::test {
namespace {

// Longer than any work of a test takes, even under the sanitizers.
constexpr std::chrono::seconds kHoldLimit{30};

class WatchedOutput final : public ForwardingOutputFile {
public:
    WatchedOutput(std::unique_ptr<OutputFile> inner, std::function<void(std::int64_t)> atWrite)
        : ForwardingOutputFile(std::move(inner)), m_atWrite(std::move(atWrite)) {}

    bool write(const std::uint8_t* data, std::size_t size) override {
        if (m_atWrite) m_atWrite(m_written);
        m_written += static_cast<std::int64_t>(size);
        return ForwardingOutputFile::write(data, size);
    }
    // Every byte passes write(), so that each is seen.
    CopyResult copyFrom(InputFile&, std::int64_t) override { return {CopyResult::Status::Unsupported, 0}; }

private:
    std::function<void(std::int64_t)> m_atWrite;
    std::int64_t m_written = 0;
};

}  // namespace

void Gate::pass() {
    m_reached = true;
    std::unique_lock lock(m_mutex);
    if (m_opened.wait_for(lock, kHoldLimit, [this] { return m_open; })) return;
    // Held once too long is enough to fail: the rest of the work goes on.
    m_timedOut = true;
    m_open = true;
}

void Gate::open() {
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_opened.notify_all();
}

OpenedInput WatchedFileSystem::openInput(const std::string& name) {
    if (atOpening) atOpening(name);
    return ForwardingFileSystem::openInput(name);
}

CreatedOutput WatchedFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    if (atCreating) atCreating(name, policy);
    CreatedOutput created = ForwardingFileSystem::createOutput(name, policy);
    if (created.file && atWrite)
        created.file = std::make_unique<WatchedOutput>(std::move(created.file), std::exchange(atWrite, nullptr));
    return created;
}

}  // namespace velmic::test
