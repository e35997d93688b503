// The cryptographic primitives of the encrypted message, all taken from
// the platform: random bytes, PBKDF2-HMAC-SHA256 and AES-256-GCM, one call
// for each sealed or opened chunk. They sit behind one interface so that
// tests can put a faulty platform in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/secret_bytes.h"

namespace velmic {

// AES-256-GCM under one key, each message whole in one call, with a 12-byte
// nonce and a 16-byte tag.
class AeadCipher {
public:
    virtual ~AeadCipher() = default;

    // size bytes of plain into out (as many) and their tag; false when the
    // platform fails.
    virtual bool seal(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                      const std::uint8_t* plain, std::size_t size, std::uint8_t* out, std::uint8_t* tag) = 0;

    enum class Opened { Authentic, NotAuthentic, Failed };
    // size bytes of sealed into out (as many) when tag proves them and the
    // associated data; otherwise out must not be used.
    virtual Opened open(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                        const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag, std::uint8_t* out) = 0;
};

class Cryptography {
public:
    virtual ~Cryptography() = default;
    // Fills bytes from the system's random source; false when it fails.
    virtual bool fillRandom(std::uint8_t* bytes, std::size_t size) const = 0;
    // PBKDF2-HMAC-SHA256 of passphrase with salt, kContainerKeySize bytes
    // into key; false when the platform fails.
    virtual bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize,
                           std::uint32_t iterations, std::uint8_t* key) const = 0;
    // A cipher under the kContainerKeySize bytes of key, which it copies;
    // nullptr when the platform refuses.
    virtual std::unique_ptr<AeadCipher> cipher(const std::uint8_t* key) const = 0;
};

// The operating system's: OpenSSL 3's libcrypto on Linux, CNG (bcrypt.dll)
// on Windows. It lives as long as the process.
const Cryptography& systemCryptography();

}  // namespace velmic
