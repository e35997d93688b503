// A passphrase in memory: one buffer of fixed capacity that never moves, so
// no copy is left behind by a reallocation, wiped when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace velmic {

class SecretBytes {
public:
    explicit SecretBytes(std::size_t capacity);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const std::uint8_t* data() const { return m_bytes.get(); }
    std::uint8_t* data() { return m_bytes.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    // False when it would pass the capacity.
    bool append(std::uint8_t byte);
    // Keeps the first size bytes and wipes the rest.
    void truncate(std::size_t size);
    bool operator==(const SecretBytes& other) const;

private:
    void wipe();

    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// Overwrites memory in a way the compiler may not leave out.
void wipeMemory(void* memory, std::size_t size);

}  // namespace velmic
