#include "throwing_file_system.h"

#include <algorithm>

namespace velmic::test {
namespace {

class ThrowingInput final : public InputFile {
public:
    ThrowingInput(std::unique_ptr<InputFile> inner, std::int64_t readAfter, std::exception_ptr error)
        : m_inner(std::move(inner)), m_readAfter(readAfter), m_error(std::move(error)) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        if (m_done >= m_readAfter) std::rethrow_exception(m_error);
        const auto allowed = std::min(static_cast<std::int64_t>(size), m_readAfter - m_done);
        const std::int64_t got = m_inner->read(buffer, static_cast<std::size_t>(allowed));
        if (got > 0) m_done += got;
        return got;
    }
    std::int64_t length() override { return m_inner->length(); }

private:
    std::unique_ptr<InputFile> m_inner;
    std::int64_t m_readAfter;
    std::exception_ptr m_error;
    std::int64_t m_done = 0;
};

}  // namespace

std::unique_ptr<InputFile> ThrowingFileSystem::openForReading(const std::string& name) {
    if (strikes(Where::Open, name)) std::rethrow_exception(m_fault.error);
    auto inner = m_system.openForReading(name);
    if (!inner || !strikes(Where::Read, name)) return inner;
    return std::make_unique<ThrowingInput>(std::move(inner), m_fault.readAfter, m_fault.error);
}

std::unique_ptr<OutputFile> ThrowingFileSystem::createOutput(const std::string& name) {
    if (strikes(Where::Create, name)) std::rethrow_exception(m_fault.error);
    return m_system.createOutput(name);
}

}  // namespace velmic::test
