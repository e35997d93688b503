#include "encrypting_input.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "crypto/container_layout.h"
#include "crypto/key_derivation.h"
#include "crypto/known_answers.h"

namespace velmic::detail {

EncryptingInput::EncryptingInput(std::unique_ptr<InputFile> plain, const Encryption& encryption)
    : m_plain(std::move(plain)), m_encryption(encryption) {}

OutcomeKind EncryptingInput::start(const std::function<bool()>& keepGoing) {
    if (!m_encryption.passphrase || m_encryption.passphrase->capacity() == 0)
        throw std::logic_error("a passphrase encrypts one run only");
    const Cryptography& cryptography = m_encryption.cryptography ? *m_encryption.cryptography : systemCryptography();
    if (!givesKnownAnswers(cryptography)) return OutcomeKind::CryptographyWrong;
    std::copy(std::begin(kContainerSignature), std::end(kContainerSignature), m_header);
    writeContainerIterations(m_header, m_encryption.iterations);
    if (!cryptography.fillRandom(m_header + kContainerSaltOffset, kContainerSaltSize)) return OutcomeKind::CipherFailed;
    std::array<std::uint8_t, kContainerKeySize> key{};
    const Derivation derivation =
        deriveKeyUnlessStopped(cryptography, std::move(*m_encryption.passphrase), m_header + kContainerSaltOffset,
                               m_encryption.iterations, key.data(), keepGoing);
    if (derivation == Derivation::Derived) m_cipher = cryptography.cipher(key.data());
    wipeMemory(key.data(), key.size());
    if (derivation == Derivation::Stopped) return OutcomeKind::Cancelled;
    if (!m_cipher) return OutcomeKind::CipherFailed;

    m_chunk.resize(kContainerChunkSize);
    m_ahead.resize(kContainerChunkSize);
    m_pending.reserve(kContainerSealedChunkSize);
    m_pending.assign(m_header, m_header + kContainerHeaderSize);
    return OutcomeKind::Done;
}

// The chunk after the current one, as much of it as the message holds.
bool EncryptingInput::readAhead() {
    const std::int64_t got = readFully(*m_plain, m_ahead.data(), m_ahead.size());
    if (got < 0) return false;
    m_aheadSize = static_cast<std::size_t>(got);
    return true;
}

// Seals the current chunk into the pending bytes and moves on to the one
// read ahead. A chunk is final when nothing follows it: a short one, or a
// whole one with nothing after it.
bool EncryptingInput::sealNext() {
    // The first chunk is read here rather than ahead of the header.
    if (m_chunkIndex == 0 && !readAhead()) return false;
    std::swap(m_chunk, m_ahead);
    m_chunkSize = m_aheadSize;
    m_aheadSize = 0;
    if (m_chunkSize == kContainerChunkSize && !readAhead()) return false;
    const bool final = m_aheadSize == 0;

    std::uint8_t nonce[kContainerNonceSize];
    chunkNonce(m_chunkIndex, final, nonce);
    m_pending.resize(m_chunkSize + kContainerTagSize);
    m_pendingOffset = 0;
    if (!m_cipher->seal(nonce, m_header, kContainerHeaderSize, m_chunk.data(), m_chunkSize, m_pending.data(),
                        m_pending.data() + m_chunkSize)) {
        m_cipherFailed = true;
        m_pending.clear();
        return false;
    }
    ++m_chunkIndex;
    m_sealedFinal = final;
    return true;
}

std::int64_t EncryptingInput::read(std::uint8_t* buffer, std::size_t size) {
    if (m_cipherFailed || !m_cipher) return -1;
    std::size_t given = 0;
    while (given < size) {
        if (m_pendingOffset == m_pending.size()) {
            if (m_sealedFinal) break;
            if (!sealNext()) return -1;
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
