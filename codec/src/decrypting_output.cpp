/*
 * Gathers the container's header, derives the key from it, and decrypts what follows piece by
 * piece into the wrapped output, holding back the last bytes because they may be the tag. write()
 * accepts the container cut at arbitrary points; commit() comes last and commits the wrapped
 * output only if the tag matches. A failure sticks, so later writes and commits fail too, and
 * explained() turns a refusal into an outcome.
 */
#include "decrypting_output.h"

#include <algorithm>
#include <cstring>

namespace velmic::detail {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

// Whether the first size bytes could start a container.
bool startsLikeContainer(const std::uint8_t* bytes, std::size_t size) {
    const std::size_t compared = std::min(size, kContainerSignatureSize);
    return size > 0 && std::equal(bytes, bytes + compared, kContainerSignature);
}

}  // namespace

DecryptingOutput::DecryptingOutput(std::unique_ptr<OutputFile> plain, const SecretBytes& passphrase)
    : m_plain(std::move(plain)), m_passphrase(passphrase) {}

// Returns false so that callers can refuse and fail in one statement. A failing wrapped output
// sets m_failed alone and leaves m_refusal at Done, which is how explained() tells the two apart.
bool DecryptingOutput::refuse(OutcomeKind why) {
    m_refusal = why;
    m_failed = true;
    return false;
}

bool DecryptingOutput::startCipher() {
    if (!hasContainerSignature(m_header.data(), m_header.size())) return refuse(OutcomeKind::NotEncrypted);
    // Checked before deriveKey(), so a count out of range never costs a derivation.
    if (!iterationsAccepted(containerIterations(m_header.data()))) return refuse(OutcomeKind::IterationsOutOfRange);
    std::array<std::uint8_t, kContainerKeySize> key{};
    if (deriveKey(m_passphrase, &m_header[kContainerSaltOffset], kContainerSaltSize,
                  containerIterations(m_header.data()), key.data())) {
        m_cipher = GcmCipher::start(GcmCipher::Direction::Decrypt, key.data(), &m_header[kContainerNonceOffset],
                                    m_header.data(), m_header.size());
    }
    // Wiped before the check below, so the key is cleared from this buffer whether or not the
    // cipher started.
    wipeMemory(key.data(), key.size());
    if (!m_cipher) return refuse(OutcomeKind::CipherFailed);
    // One update can give out a whole piece plus bytes the cipher held from earlier ones.
    m_decrypted.resize(kPieceSize + kCipherHeldBack);
    return true;
}

// Advances the caller's data and size past the header bytes, so write() continues with what is
// left. The header may arrive over several writes.
bool DecryptingOutput::takeHeader(const std::uint8_t*& data, std::size_t& size) {
    const std::size_t taken = std::min(size, m_header.size() - m_headerSize);
    std::copy(data, data + taken, m_header.data() + m_headerSize);
    m_headerSize += taken;
    data += taken;
    size -= taken;
    // A file that is no container is told so at its first bytes.
    if (!startsLikeContainer(m_header.data(), m_headerSize)) return refuse(OutcomeKind::NotEncrypted);
    return m_headerSize < m_header.size() || startCipher();
}

// What is written here is not yet proved by the tag; it stays provisional until commit().
bool DecryptingOutput::release(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const std::size_t piece = std::min(size, kPieceSize);
        const std::int64_t decrypted = m_cipher->update(data, piece, m_decrypted.data());
        if (decrypted < 0) return refuse(OutcomeKind::CipherFailed);
        if (!m_plain->write(m_decrypted.data(), static_cast<std::size_t>(decrypted))) {
            m_failed = true;
            return false;
        }
        data += piece;
        size -= piece;
    }
    return true;
}

bool DecryptingOutput::write(const std::uint8_t* data, std::size_t size) {
    if (m_failed) return false;
    if (!m_cipher && !takeHeader(data, size)) return false;
    if (size == 0) return true;
    // Everything but the last kContainerTagSize bytes seen is ciphertext.
    if (size >= m_tail.size()) {
        // The new data fills the tail by itself, so the old tail must be ciphertext, and it goes
        // first to keep the order.
        if (!release(m_tail.data(), m_tailSize)) return false;
        const std::size_t body = size - m_tail.size();
        if (!release(data, body)) return false;
        std::copy(data + body, data + size, m_tail.data());
        m_tailSize = m_tail.size();
        return true;
    }
    const std::size_t total = m_tailSize + size;
    if (total > m_tail.size()) {
        // If the tail had room for 16 bytes, held 10 and got 9 more, 3 would be released, 7 moved
        // to the front and 9 appended. As size is below the tail's room here, spare never exceeds
        // m_tailSize.
        const std::size_t spare = total - m_tail.size();
        if (!release(m_tail.data(), spare)) return false;
        std::memmove(m_tail.data(), m_tail.data() + spare, m_tailSize - spare);
        m_tailSize -= spare;
    }
    std::copy(data, data + size, m_tail.data() + m_tailSize);
    m_tailSize += size;
    return true;
}

OutputStatus DecryptingOutput::commit() {
    if (m_failed) return OutputStatus::Failed;
    // Either the header never filled, or fewer bytes than a tag followed it. An input with no
    // bytes at all counts as NotEncrypted.
    if (!m_cipher || m_tailSize < m_tail.size()) {
        refuse(startsLikeContainer(m_header.data(), m_headerSize) ? OutcomeKind::EncryptionCut
                                                                  : OutcomeKind::NotEncrypted);
        return OutputStatus::Failed;
    }
    const std::int64_t held = m_cipher->finishDecrypting(m_decrypted.data(), m_tail.data());
    if (held < 0) {
        refuse(OutcomeKind::NotAuthentic);
        return OutputStatus::Failed;
    }
    // Bytes the cipher still held are written only after the tag has matched.
    if (!m_plain->write(m_decrypted.data(), static_cast<std::size_t>(held))) {
        m_failed = true;
        return OutputStatus::Failed;
    }
    return m_plain->commit();
}

Outcome DecryptingOutput::explained(const Outcome& outcome, const std::string& holder) const {
    if (outcome.succeeded() || m_refusal == OutcomeKind::Done) return outcome;
    Outcome refusal = Outcome::of(m_refusal, holder);
    if (m_refusal == OutcomeKind::IterationsOutOfRange) refusal.claimedLength = containerIterations(m_header.data());
    return refusal;
}

}  // namespace velmic::detail
