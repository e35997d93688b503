// The memory of one block of the engine's work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmic::detail {

// Not cleared when allocated: every block is filled before it is read, and
// clearing it would only touch each page once more for nothing.
class BlockBytes {
public:
    explicit BlockBytes(std::size_t size) : m_bytes(new std::uint8_t[size]) {}
    std::uint8_t* data() { return m_bytes.get(); }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
};

}  // namespace velmic::detail
