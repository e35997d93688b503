// A file of any length for the bitmap tests, whose bytes past its headers
// are made up on the fly, which counts what is read from it.
#pragma once

#include <algorithm>
#include <functional>

#include "bmp_fixture.h"
#include "files/file_io.h"

namespace velmic::test {

class VirtualInput final : public InputFile {
public:
    using Content = std::function<std::uint8_t(std::int64_t offset)>;
    VirtualInput(Bytes head, std::int64_t length, Content content)
        : m_head(std::move(head)), m_length(length), m_content(std::move(content)) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(size, m_length - m_position));
        for (std::size_t i = 0; i < count; ++i, ++m_position) {
            buffer[i] =
                m_position < static_cast<std::int64_t>(m_head.size()) ? m_head[m_position] : m_content(m_position);
        }
        m_bytesRead += static_cast<std::int64_t>(count);
        return static_cast<std::int64_t>(count);
    }
    std::int64_t skip(std::int64_t count) override {
        const std::int64_t skipped = std::min(count, m_length - m_position);
        m_position += skipped;
        return skipped;
    }
    std::int64_t length() override { return m_length; }
    std::int64_t bytesRead() const { return m_bytesRead; }

private:
    Bytes m_head;
    std::int64_t m_length;
    Content m_content;
    std::int64_t m_position = 0;
    std::int64_t m_bytesRead = 0;
};

}  // namespace velmic::test
