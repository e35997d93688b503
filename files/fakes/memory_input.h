// An input whose bytes are held in memory: a file the memory file system
// opens, or bytes a test or a fuzz run reads as a file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/file_io.h"

namespace velmic::fakes {

using Bytes = std::vector<std::uint8_t>;

class MemoryInput final : public InputFile {
public:
    explicit MemoryInput(Bytes content);
    // Shares content with its owner, who may add to it: the input then reads on into the new bytes.
    explicit MemoryInput(std::shared_ptr<const Bytes> content);

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override;
    std::int64_t length() override;

private:
    std::shared_ptr<const Bytes> m_content;
    std::int64_t m_position = 0;
};

// An input that measures length bytes but fails every read: a disk error.
class UnreadableInput final : public InputFile {
public:
    explicit UnreadableInput(std::int64_t length) : m_length(length) {}

    std::int64_t read(std::uint8_t* /*buffer*/, std::size_t /*size*/) override { return -1; }
    std::int64_t length() override { return m_length; }

private:
    std::int64_t m_length;
};

}  // namespace velmic::fakes
