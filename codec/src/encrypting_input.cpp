#include "encrypting_input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "crypto/container_layout.h"

namespace velmic::detail {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

}  // namespace

EncryptingInput::EncryptingInput(std::unique_ptr<InputFile> plain, const Encryption& encryption)
    : m_plain(std::move(plain)), m_encryption(encryption) {}

bool EncryptingInput::startCipher() {
    std::uint8_t header[kContainerHeaderSize];
    std::copy(std::begin(kContainerSignature), std::end(kContainerSignature), header);
    writeContainerIterations(header, m_encryption.iterations);
    if (!fillRandom(header + kContainerSaltOffset, kContainerSaltSize + kContainerNonceSize)) return false;
    std::array<std::uint8_t, kContainerKeySize> key{};
    const bool derived = deriveKey(*m_encryption.passphrase, header + kContainerSaltOffset, kContainerSaltSize,
                                   m_encryption.iterations, key.data());
    if (derived) {
        m_cipher = GcmCipher::start(GcmCipher::Direction::Encrypt, key.data(), header + kContainerNonceOffset, header,
                                    kContainerHeaderSize);
    }
    wipeMemory(key.data(), key.size());
    if (!m_cipher) return false;
    m_plainPiece.resize(kPieceSize);
    m_pending.reserve(kPieceSize + kCipherHeldBack + kContainerTagSize);
    m_pending.assign(header, header + kContainerHeaderSize);
    return true;
}

bool EncryptingInput::refill() {
    m_pendingOffset = 0;
    if (m_stage == Stage::Header) {
        m_stage = Stage::Body;
        m_cipherFailed = !startCipher();
        return !m_cipherFailed;
    }
    const std::int64_t got = m_plain->read(m_plainPiece.data(), m_plainPiece.size());
    if (got < 0) return false;
    m_pending.resize(static_cast<std::size_t>(got) + kCipherHeldBack + kContainerTagSize);
    if (got > 0) {
        const std::int64_t encrypted =
            m_cipher->update(m_plainPiece.data(), static_cast<std::size_t>(got), m_pending.data());
        m_cipherFailed = encrypted < 0;
        m_pending.resize(m_cipherFailed ? 0 : static_cast<std::size_t>(encrypted));
        return !m_cipherFailed;
    }
    // The message's end: what the cipher held, then the tag.
    m_stage = Stage::Done;
    const std::int64_t held = m_cipher->finishEncrypting(m_pending.data(), m_pending.data() + kCipherHeldBack);
    m_cipherFailed = held < 0;
    if (m_cipherFailed) return false;
    const auto heldSize = static_cast<std::size_t>(held);
    std::memmove(m_pending.data() + heldSize, m_pending.data() + kCipherHeldBack, kContainerTagSize);
    m_pending.resize(heldSize + kContainerTagSize);
    return true;
}

std::int64_t EncryptingInput::read(std::uint8_t* buffer, std::size_t size) {
    if (m_cipherFailed) return -1;
    std::size_t given = 0;
    while (given < size) {
        if (m_pendingOffset == m_pending.size()) {
            if (m_stage == Stage::Done) break;
            if (!refill()) return -1;
            continue;
        }
        const std::size_t piece = std::min(size - given, m_pending.size() - m_pendingOffset);
        std::memcpy(buffer + given, m_pending.data() + m_pendingOffset, piece);
        given += piece;
        m_pendingOffset += piece;
    }
    return static_cast<std::int64_t>(given);
}

}  // namespace velmic::detail
