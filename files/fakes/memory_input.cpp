/*
 * Serves reads from a shared byte vector, moving a position forward by what each read copied.
 */
#include "memory_input.h"

#include <algorithm>
#include <cstring>

namespace velmic::fakes {

MemoryInput::MemoryInput(Bytes content) : m_content(std::make_shared<const Bytes>(std::move(content))) {}

MemoryInput::MemoryInput(std::shared_ptr<const Bytes> content) : m_content(std::move(content)) {}

std::int64_t MemoryInput::read(std::uint8_t* buffer, std::size_t size) {
    // The size is taken afresh on each read, so the end can move: after 10 of 10 bytes a read
    // gives 0, but once 3 are appended the next gives 3.
    const auto available = static_cast<std::int64_t>(m_content->size()) - m_position;
    const std::int64_t count = std::min(static_cast<std::int64_t>(size), available);
    if (count <= 0) return 0;
    std::memcpy(buffer, m_content->data() + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
}

std::int64_t MemoryInput::length() { return static_cast<std::int64_t>(m_content->size()); }

}  // namespace velmic::fakes
