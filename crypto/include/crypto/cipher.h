// The cryptographic primitives of the encrypted message, all taken from
// the platform: random bytes, PBKDF2-HMAC-SHA256 and AES-256-GCM streamed
// over a message of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/secret_bytes.h"

namespace velmic {

// How many bytes a cipher may hold back between calls: CNG takes whole
// blocks only until the last call.
constexpr std::size_t kCipherHeldBack = 16;

// Fills bytes from the system's random source; false when it fails.
bool fillRandom(std::uint8_t* bytes, std::size_t size);

// PBKDF2-HMAC-SHA256 of passphrase with salt, kContainerKeySize bytes into
// key; false when the platform fails.
bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize, std::uint32_t iterations,
               std::uint8_t* key);

// AES-256-GCM over one message with a 12-byte nonce and a 16-byte tag,
// given in pieces of any size. Every call writes at most its input size
// plus kCipherHeldBack bytes.
class GcmCipher {
public:
    enum class Direction { Encrypt, Decrypt };

    // nullptr when the platform refuses.
    static std::unique_ptr<GcmCipher> start(Direction direction, const std::uint8_t* key, const std::uint8_t* nonce,
                                            const std::uint8_t* associated, std::size_t associatedSize);
    virtual ~GcmCipher() = default;

    // The next size bytes; returns how many bytes went to out, -1 on failure.
    virtual std::int64_t update(const std::uint8_t* in, std::size_t size, std::uint8_t* out) = 0;
    // Encrypting: the bytes still held go to out and the tag to tag.
    virtual std::int64_t finishEncrypting(std::uint8_t* out, std::uint8_t* tag) = 0;
    // Decrypting: the bytes still held go to out; -1 when tag is not the
    // message's, which then must not be used.
    virtual std::int64_t finishDecrypting(std::uint8_t* out, const std::uint8_t* tag) = 0;
};

}  // namespace velmic
