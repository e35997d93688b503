// An output that takes an encrypted container and writes the original file
// to the output it wraps, one chunk at a time, each only once its tag has
// proved it: the output never holds a byte that is not proved, and the
// output it wraps is put in place only once the container's end is. A
// container refused for its own sake makes write() or commit() fail, and
// explained() tells it apart from a failing output.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codec/outcome.h"
#include "crypto/cipher.h"
#include "crypto/container_layout.h"
#include "files/file_io.h"

namespace velmic::detail {

class DecryptingOutput final : public OutputFile {
public:
    // The passphrase is spent once the key is derived; keepGoing is asked
    // meanwhile.
    DecryptingOutput(std::unique_ptr<OutputFile> plain, SecretBytes& passphrase, std::function<bool()> keepGoing,
                     const Cryptography& cryptography = systemCryptography());

    bool write(const std::uint8_t* data, std::size_t size) override;
    OutputStatus commit() override;
    SystemError lastError() const override { return m_plain->lastError(); }

    // outcome, or when it failed because of the container, why the
    // container was refused, naming holder (the file or carrier it came from).
    Outcome explained(const Outcome& outcome, const std::string& holder) const;

private:
    bool takeHeader(const std::uint8_t*& data, std::size_t& size);
    bool startCipher();
    bool openHeld(bool final);
    AeadCipher::Opened openHeldAs(bool final);
    bool release();
    bool refuse(OutcomeKind why);

    std::unique_ptr<OutputFile> m_plain;
    SecretBytes& m_passphrase;
    std::function<bool()> m_keepGoing;
    const Cryptography& m_cryptography;
    std::unique_ptr<AeadCipher> m_cipher;
    std::array<std::uint8_t, kContainerHeaderSize> m_header{};
    std::size_t m_headerSize = 0;
    // The chunk being received: it is opened once the bytes after it show
    // whether it is the final one.
    std::vector<std::uint8_t> m_held = std::vector<std::uint8_t>(kContainerSealedChunkSize);
    std::size_t m_heldSize = 0;
    std::vector<std::uint8_t> m_opened = std::vector<std::uint8_t>(kContainerChunkSize);
    std::uint64_t m_chunkIndex = 0;
    OutcomeKind m_refusal = OutcomeKind::Done;
    bool m_failed = false;
};

}  // namespace velmic::detail
