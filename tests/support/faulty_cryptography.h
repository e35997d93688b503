// The system's cryptography with a fault put behind its interface, and a
// key derivation that lasts as long as a test wants: what a broken or a
// slow platform does, on demand.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "crypto/cipher.h"
#include "crypto/container_layout.h"

namespace velmic::test {

// The system's cipher with one fault.
class FaultyCipher final : public AeadCipher {
public:
    enum class Fault {
        None,
        StartsAgainAfterTheFirstCall,  // every later call reuses the first one's nonce
        WrongOnShortMessages,          // a message shorter than a chunk comes out changed
        OpensAnything,                 // no tag is ever refused
        OpensAnyEmptyMessage,          // no tag of an empty message is refused, as Wine's bcrypt does
    };
    FaultyCipher(std::unique_ptr<AeadCipher> real, Fault fault) : m_real(std::move(real)), m_fault(fault) {}

    bool seal(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
              const std::uint8_t* plainBytes, std::size_t size, std::uint8_t* out, std::uint8_t* tag) override {
        if (m_calls++ == 0) std::copy(nonce, nonce + kContainerNonceSize, m_firstNonce);
        const std::uint8_t* used = m_fault == Fault::StartsAgainAfterTheFirstCall ? m_firstNonce : nonce;
        if (!m_real->seal(used, associated, associatedSize, plainBytes, size, out, tag)) return false;
        if (m_fault == Fault::WrongOnShortMessages && size > 0 && size < kContainerChunkSize) out[size - 1] ^= 1;
        return true;
    }
    Opened open(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag, std::uint8_t* out) override {
        const Opened opened = m_real->open(nonce, associated, associatedSize, sealed, size, tag, out);
        if (m_fault == Fault::OpensAnything || (m_fault == Fault::OpensAnyEmptyMessage && size == 0))
            return Opened::Authentic;
        return opened;
    }

private:
    std::unique_ptr<AeadCipher> m_real;
    Fault m_fault;
    int m_calls = 0;
    std::uint8_t m_firstNonce[kContainerNonceSize] = {};
};

class FaultyCryptography final : public Cryptography {
public:
    FaultyCryptography(FaultyCipher::Fault cipherFault, bool derivesWrongKey = false)
        : m_cipherFault(cipherFault), m_derivesWrongKey(derivesWrongKey) {}
    bool fillRandom(std::uint8_t* bytes, std::size_t size) const override {
        return systemCryptography().fillRandom(bytes, size);
    }
    bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize,
                   std::uint32_t iterations, std::uint8_t* key) const override {
        // As a platform that ignored the count would.
        return systemCryptography().deriveKey(passphrase, salt, saltSize, m_derivesWrongKey ? 1 : iterations, key);
    }
    std::unique_ptr<AeadCipher> cipher(const std::uint8_t* key) const override {
        return std::make_unique<FaultyCipher>(systemCryptography().cipher(key), m_cipherFault);
    }

private:
    FaultyCipher::Fault m_cipherFault;
    bool m_derivesWrongKey;
};

// The system's cryptography, but a derivation at the highest count a
// container may have lasts until the test lets it end.
class SlowCryptography final : public Cryptography {
public:
    bool fillRandom(std::uint8_t* bytes, std::size_t size) const override {
        return systemCryptography().fillRandom(bytes, size);
    }
    bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize,
                   std::uint32_t iterations, std::uint8_t* key) const override {
        if (iterations != kMaxIterations)
            return systemCryptography().deriveKey(passphrase, salt, saltSize, iterations, key);
        m_slow = true;
        while (!m_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::fill(key, key + kContainerKeySize, 0xAB);
        m_returned = true;
        return true;
    }
    std::unique_ptr<AeadCipher> cipher(const std::uint8_t* key) const override {
        return systemCryptography().cipher(key);
    }

    // Whether the slow derivation has begun. A test stops the wait only
    // then: the deriving thread may not have started when the wait begins,
    // and one that calls this object after the test has let it go calls a
    // dead object.
    bool deriving() const { return m_slow; }

    // Lets a slow derivation end, and waits until it has: the derivation
    // must not outlive this object.
    void release() const {
        m_release = true;
        while (m_slow && !m_returned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowCryptography() override { release(); }

private:
    mutable std::atomic<bool> m_release{false};
    mutable std::atomic<bool> m_returned{false};
    mutable std::atomic<bool> m_slow{false};
};

}  // namespace velmic::test
