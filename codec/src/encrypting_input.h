// A message read as its encrypted container: header, ciphertext, tag.
#pragma once

#include <memory>
#include <vector>

#include "codec/message_encryption.h"
#include "crypto/cipher.h"
#include "files/file_io.h"

namespace velmic::detail {

class EncryptingInput final : public InputFile {
public:
    EncryptingInput(std::unique_ptr<InputFile> plain, const Encryption& encryption);

    // The key is derived at the first read, so that a run refused before
    // it reads the message spends no time on it.
    std::int64_t read(std::uint8_t* buffer, std::size_t size) override;
    std::int64_t length() override { return encryptedSize(m_plain->length()); }
    Readers readers() const override { return m_plain->readers(); }
    SystemError lastError() const override { return m_plain->lastError(); }

    // Whether a read failed because the platform's cryptography did,
    // rather than the message.
    bool cipherFailed() const { return m_cipherFailed; }

private:
    enum class Stage { Header, Body, Done };
    bool startCipher();
    bool refill();

    std::unique_ptr<InputFile> m_plain;
    Encryption m_encryption;
    std::unique_ptr<GcmCipher> m_cipher;
    Stage m_stage = Stage::Header;
    std::vector<std::uint8_t> m_plainPiece;
    std::vector<std::uint8_t> m_pending;  // encrypted bytes not yet read
    std::size_t m_pendingOffset = 0;
    bool m_cipherFailed = false;
};

}  // namespace velmic::detail
