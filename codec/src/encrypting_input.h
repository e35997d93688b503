// A message read as its encrypted container: the header, then each chunk
// sealed with its tag. A chunk is known to be the final one by reading the
// next one ahead, so the message may be any length, and memory stays at
// three chunks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "codec/message_encryption.h"
#include "codec/outcome.h"
#include "crypto/cipher.h"
#include "files/file_io.h"

namespace velmic::detail {

class EncryptingInput final : public InputFile {
public:
    EncryptingInput(std::unique_ptr<InputFile> plain, const Encryption& encryption);

    // Checks the platform's cryptography against known answers, draws the
    // salt and derives the key, spending the passphrase; keepGoing is asked
    // meanwhile. Call once, before the first read, so that a run refused
    // before it reads the message spends no time on it. Done, Cancelled,
    // CryptographyWrong or CipherFailed.
    OutcomeKind start(const std::function<bool()>& keepGoing);

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override;
    std::int64_t length() override { return encryptedSize(m_plain->length()); }
    Readers readers() const override { return m_plain->readers(); }
    SystemError lastError() const override { return m_plain->lastError(); }

    // Whether a read failed because the platform's cryptography did,
    // rather than the message.
    bool cipherFailed() const { return m_cipherFailed; }

private:
    bool readAhead();
    bool sealNext();

    std::unique_ptr<InputFile> m_plain;
    Encryption m_encryption;
    std::unique_ptr<AeadCipher> m_cipher;
    std::uint8_t m_header[kContainerHeaderSize] = {};
    std::uint64_t m_chunkIndex = 0;
    std::vector<std::uint8_t> m_chunk;  // the next chunk of the message to seal
    std::size_t m_chunkSize = 0;
    std::vector<std::uint8_t> m_ahead;  // the one after it, read to learn whether there is one
    std::size_t m_aheadSize = 0;
    std::vector<std::uint8_t> m_pending;  // sealed bytes not yet read
    std::size_t m_pendingOffset = 0;
    bool m_sealedFinal = false;
    bool m_cipherFailed = false;
};

}  // namespace velmic::detail
