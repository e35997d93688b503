/*
 * Serves reads at rising offsets while moving the input only forward. The constructor keeps the
 * first bytes in m_head; readAt answers from them where it can, then skips and reads on, with
 * m_position following the input. A failed read or skip sets m_failed, after which readAt returns
 * -1.
 */
#include "forward_reader.h"

#include <algorithm>
#include <cstring>

namespace velmic::detail {

ForwardReader::ForwardReader(InputFile& input, std::size_t headBytes) : m_input(input), m_head(headBytes) {
    const std::int64_t got = readFully(m_input, m_head.data(), m_head.size());
    if (got < 0) {
        m_failed = true;
        m_head.clear();
        return;
    }
    m_head.resize(static_cast<std::size_t>(got));
    m_position = got;
}

std::int64_t ForwardReader::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size) {
    if (m_failed || offset < 0) return -1;
    std::size_t done = 0;
    const auto headSize = static_cast<std::int64_t>(m_head.size());
    if (offset < headSize) {
        const auto fromHead = std::min(size, static_cast<std::size_t>(headSize - offset));
        std::memcpy(buffer, m_head.data() + offset, fromHead);
        done = fromHead;
        offset += static_cast<std::int64_t>(fromHead);
        if (done == size) return static_cast<std::int64_t>(done);
    }
    // When the head gave the first part, offset now equals its length, so a read that crosses its
    // end is also refused once the input has moved further.
    if (offset < m_position) return -1;
    if (offset > m_position) {
        const std::int64_t skipped = m_input.skip(offset - m_position);
        if (skipped < 0) {
            m_failed = true;
            return -1;
        }
        m_position += skipped;
        if (m_position < offset) return static_cast<std::int64_t>(done);  // the file ends before offset
    }
    const std::int64_t got = readFully(m_input, buffer + done, size - done);
    if (got < 0) {
        m_failed = true;
        return -1;
    }
    m_position += got;
    return static_cast<std::int64_t>(done) + got;
}

}  // namespace velmic::detail
