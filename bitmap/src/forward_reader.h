// Reads a file at rising offsets: the first bytes, which hold the headers
// and the palette, are kept and can be read again; beyond them the reader
// only moves forward, passing over what it does not need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/file_io.h"

namespace velmic::detail {

class ForwardReader {
public:
    // Reads the first headBytes of the input, positioned at its start.
    ForwardReader(InputFile& input, std::size_t headBytes);

    bool failed() const { return m_failed; }
    const std::vector<std::uint8_t>& head() const { return m_head; }

    // Reads up to size bytes at offset into buffer; returns how many were
    // there (fewer at the end of the file) or -1 on a read error, or when
    // offset lies behind bytes already passed beyond the kept head.
    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t size);

private:
    InputFile& m_input;
    std::vector<std::uint8_t> m_head;
    std::int64_t m_position = 0;  // the input's read position
    bool m_failed = false;
};

}  // namespace velmic::detail
