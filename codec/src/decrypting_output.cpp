#include "decrypting_output.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "crypto/key_derivation.h"
#include "crypto/known_answers.h"

namespace velmic::detail {
namespace {

// Whether the first size bytes could start signature.
bool couldStart(const std::uint8_t* bytes, std::size_t size, const ContainerSignature& signature) {
    const std::size_t compared = std::min(size, kContainerSignatureSize);
    return size > 0 && std::equal(bytes, bytes + compared, signature);
}

}  // namespace

DecryptingOutput::DecryptingOutput(std::unique_ptr<OutputFile> plain, SecretBytes& passphrase,
                                   std::function<bool()> keepGoing, const Cryptography& cryptography)
    : m_plain(std::move(plain)),
      m_passphrase(passphrase),
      m_keepGoing(std::move(keepGoing)),
      m_cryptography(cryptography) {}

// Returns false so that callers can refuse and fail in one statement. A failing wrapped output
// sets m_failed alone and leaves m_refusal at Done, which is how explained() tells the two apart.
bool DecryptingOutput::refuse(OutcomeKind why) {
    m_refusal = why;
    m_failed = true;
    return false;
}

// A file that is no container is told so at its first bytes, and one with
// a count out of range as soon as its header is whole, before any key.
bool DecryptingOutput::takeHeader(const std::uint8_t*& data, std::size_t& size) {
    const std::size_t taken = std::min(size, m_header.size() - m_headerSize);
    std::copy(data, data + taken, m_header.data() + m_headerSize);
    m_headerSize += taken;
    data += taken;
    size -= taken;
    if (!couldStart(m_header.data(), m_headerSize, kContainerSignature)) {
        return refuse(couldStart(m_header.data(), m_headerSize, kEarlierContainerSignature)
                          ? OutcomeKind::EarlierEncryption
                          : OutcomeKind::NotEncrypted);
    }
    if (m_headerSize == m_header.size() && !iterationsAccepted(containerIterations(m_header.data())))
        return refuse(OutcomeKind::IterationsOutOfRange);
    return true;
}

// Only once the container holds a whole header and a tag: one shorter is
// refused without the cost of a key.
bool DecryptingOutput::startCipher() {
    if (!givesKnownAnswers(m_cryptography)) return refuse(OutcomeKind::CryptographyWrong);
    if (m_passphrase.capacity() == 0) throw std::logic_error("a passphrase decrypts one run only");
    std::array<std::uint8_t, kContainerKeySize> key{};
    const Derivation derivation =
        deriveKeyUnlessStopped(m_cryptography, std::move(m_passphrase), &m_header[kContainerSaltOffset],
                               containerIterations(m_header.data()), key.data(), m_keepGoing);
    if (derivation == Derivation::Derived) m_cipher = m_cryptography.cipher(key.data());
    wipeMemory(key.data(), key.size());
    if (derivation == Derivation::Stopped) return refuse(OutcomeKind::Cancelled);
    if (!m_cipher) return refuse(OutcomeKind::CipherFailed);
    return true;
}

AeadCipher::Opened DecryptingOutput::openHeldAs(bool final) {
    std::uint8_t nonce[kContainerNonceSize];
    chunkNonce(m_chunkIndex, final, nonce);
    const std::size_t size = m_heldSize - kContainerTagSize;
    return m_cipher->open(nonce, m_header.data(), m_header.size(), m_held.data(), size, m_held.data() + size,
                          m_opened.data());
}

bool DecryptingOutput::release() {
    if (!m_plain->write(m_opened.data(), m_heldSize - kContainerTagSize)) {
        m_failed = true;
        return false;
    }
    ++m_chunkIndex;
    m_heldSize = 0;
    return true;
}

// Opens the held chunk as final or not and writes it; a chunk that fails is
// tried the other way once, which tells a container cut at a chunk's end or
// followed by other bytes from one that is damaged.
bool DecryptingOutput::openHeld(bool final) {
    if (!m_cipher && !startCipher()) return false;
    const AeadCipher::Opened opened = openHeldAs(final);
    if (opened == AeadCipher::Opened::Authentic) return release();
    if (opened == AeadCipher::Opened::Failed) return refuse(OutcomeKind::CipherFailed);
    const OutcomeKind damaged = m_chunkIndex == 0 ? OutcomeKind::NotAuthentic : OutcomeKind::ChunkNotAuthentic;
    // Only a whole chunk can have been either.
    if (m_heldSize != kContainerSealedChunkSize) return refuse(damaged);
    const AeadCipher::Opened otherwise = openHeldAs(!final);
    if (otherwise == AeadCipher::Opened::Failed) return refuse(OutcomeKind::CipherFailed);
    if (otherwise != AeadCipher::Opened::Authentic) return refuse(damaged);
    if (!final) return refuse(OutcomeKind::TrailingBytes);
    // Proved, but not the last: what came before it and it can be used.
    if (!release()) return false;
    return refuse(OutcomeKind::EncryptionEndsEarly);
}

bool DecryptingOutput::write(const std::uint8_t* data, std::size_t size) {
    if (m_failed) return false;
    if (m_headerSize < m_header.size() && !takeHeader(data, size)) return false;
    while (size > 0) {
        // More bytes after a whole chunk: it was not the final one.
        if (m_heldSize == m_held.size() && !openHeld(false)) return false;
        const std::size_t taken = std::min(size, m_held.size() - m_heldSize);
        std::memcpy(m_held.data() + m_heldSize, data, taken);
        m_heldSize += taken;
        data += taken;
        size -= taken;
    }
    return true;
}

OutputStatus DecryptingOutput::commit() {
    if (m_failed) return OutputStatus::Failed;
    // Less than a tag left: shorter than the smallest container, or cut
    // inside the tag of a chunk after whole ones.
    if (m_heldSize < kContainerTagSize) {
        if (m_chunkIndex == 0) {
            refuse(couldStart(m_header.data(), m_headerSize, kContainerSignature) ? OutcomeKind::EncryptionCut
                                                                                  : OutcomeKind::NotEncrypted);
        } else {
            refuse(OutcomeKind::ChunkNotAuthentic);
        }
        return OutputStatus::Failed;
    }
    // Only an empty file's one chunk may be empty: another is refused
    // even when its tag matches.
    if (m_heldSize == kContainerTagSize && m_chunkIndex > 0) {
        if (!m_cipher && !startCipher()) return OutputStatus::Failed;
        refuse(openHeldAs(true) == AeadCipher::Opened::Authentic ? OutcomeKind::EmptyFinalChunk
                                                                 : OutcomeKind::ChunkNotAuthentic);
        return OutputStatus::Failed;
    }
    if (!openHeld(true)) return OutputStatus::Failed;
    return m_plain->commit();
}

Outcome DecryptingOutput::explained(const Outcome& outcome, const std::string& holder) const {
    if (outcome.succeeded() || m_refusal == OutcomeKind::Done) return outcome;
    // A stop heard while the key was derived ends the run as any stop does,
    // naming the output the failed write was about.
    if (m_refusal == OutcomeKind::Cancelled) return Outcome::of(OutcomeKind::Cancelled, outcome.file);
    Outcome refusal = Outcome::of(m_refusal, holder);
    if (m_refusal == OutcomeKind::IterationsOutOfRange) refusal.claimedLength = containerIterations(m_header.data());
    // Chunks are numbered from 1 for people.
    if (m_refusal == OutcomeKind::ChunkNotAuthentic)
        refusal.claimedLength = static_cast<std::int64_t>(m_chunkIndex) + 1;
    if (m_refusal == OutcomeKind::EncryptionEndsEarly) refusal.claimedLength = static_cast<std::int64_t>(m_chunkIndex);
    return refusal;
}

}  // namespace velmic::detail
