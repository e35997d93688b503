// Takes options and pieces off the front of a fuzzer's input; once the
// input is used up every value reads as zero and every piece as empty, so
// each input means something.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmic::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t takeByte() { return m_offset < m_size ? m_data[m_offset++] : 0; }

    // Little-endian, like the carrier's own fields.
    std::uint32_t takeUint16() { return takeByte() | std::uint32_t{takeByte()} << 8; }
    std::uint32_t takeUint32() { return takeUint16() | takeUint16() << 16; }

    std::vector<std::uint8_t> takeBytes(std::size_t count) {
        count = std::min(count, m_size - m_offset);
        std::vector<std::uint8_t> piece(m_data + m_offset, m_data + m_offset + count);
        m_offset += count;
        return piece;
    }
    std::vector<std::uint8_t> takeRest() { return takeBytes(m_size - m_offset); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

}  // namespace velmic::fuzz
