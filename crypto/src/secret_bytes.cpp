/*
 * Keeps secret bytes in a buffer of fixed capacity and overwrites them through wipeMemory before
 * the buffer is freed or replaced, or when its content is shortened.
 */
#include "crypto/secret_bytes.h"

#include <algorithm>
#include <utility>

namespace velmic {

SecretBytes::SecretBytes(std::size_t capacity) : m_bytes(new std::uint8_t[capacity]()), m_capacity(capacity) {}

SecretBytes::~SecretBytes() { wipe(); }

// Leaves other without a buffer and with a capacity of 0, so that its append returns false.
SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : m_bytes(std::move(other.m_bytes)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_size(std::exchange(other.m_size, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool SecretBytes::append(std::uint8_t byte) {
    if (m_size == m_capacity) return false;
    m_bytes[m_size++] = byte;
    return true;
}

void SecretBytes::truncate(std::size_t size) {
    if (size >= m_size) return;
    // The buffer and its capacity stay, so append can fill the room again.
    wipeMemory(m_bytes.get() + size, m_size - size);
    m_size = size;
}

bool SecretBytes::operator==(const SecretBytes& other) const {
    return m_size == other.m_size && std::equal(data(), data() + m_size, other.data());
}

void SecretBytes::wipe() {
    // Covers the whole capacity, not just m_size; the pointer is null after a move.
    if (m_bytes) wipeMemory(m_bytes.get(), m_capacity);
    m_size = 0;
}

}  // namespace velmic
