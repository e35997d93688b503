// An output that takes an encrypted container and writes the original file
// to the output it wraps, which is put in place only once the tag proves
// every byte. A container refused for its own sake makes write() or
// commit() fail and is told apart from a failing output by refusal().
#pragma once

#include <array>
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
    DecryptingOutput(std::unique_ptr<OutputFile> plain, const SecretBytes& passphrase);

    bool write(const std::uint8_t* data, std::size_t size) override;
    OutputStatus commit() override;
    SystemError lastError() const override { return m_plain->lastError(); }

    // outcome, or when it failed because of the container, why the
    // container was refused, naming holder (the file or carrier it came from).
    Outcome explained(const Outcome& outcome, const std::string& holder) const;

private:
    bool takeHeader(const std::uint8_t*& data, std::size_t& size);
    bool startCipher();
    bool release(const std::uint8_t* data, std::size_t size);
    bool refuse(OutcomeKind why);

    std::unique_ptr<OutputFile> m_plain;
    const SecretBytes& m_passphrase;
    std::unique_ptr<GcmCipher> m_cipher;
    std::array<std::uint8_t, kContainerHeaderSize> m_header{};
    std::size_t m_headerSize = 0;
    // The last bytes seen, which may be the tag.
    std::array<std::uint8_t, kContainerTagSize> m_tail{};
    std::size_t m_tailSize = 0;
    std::vector<std::uint8_t> m_decrypted;
    OutcomeKind m_refusal = OutcomeKind::Done;
    bool m_failed = false;
};

}  // namespace velmic::detail
