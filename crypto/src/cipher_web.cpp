// The page has no cipher of its own. The browser's cryptography (Web
// Crypto) answers only with promises, on whole messages; the page offers no
// encryption, as the window shows its encrypt options inert, and a cipher
// of our own is never an option. Every cipher and key derivation is
// refused, which the codec reports as a cipher failure.
#include <unistd.h>

#include "crypto/cipher.h"

namespace velmic {
namespace {

class BrowserCryptography final : public Cryptography {
public:
    // The browser's random source (crypto.getRandomValues), as getentropy
    // gives it, at most 256 bytes a call.
    bool fillRandom(std::uint8_t* bytes, std::size_t size) const override {
        while (size > 0) {
            const std::size_t piece = size < 256 ? size : 256;
            if (::getentropy(bytes, piece) != 0) return false;
            bytes += piece;
            size -= piece;
        }
        return true;
    }

    bool deriveKey(const SecretBytes&, const std::uint8_t*, std::size_t, std::uint32_t, std::uint8_t*) const override {
        return false;
    }

    std::unique_ptr<AeadCipher> cipher(const std::uint8_t*) const override { return nullptr; }
};

}  // namespace

// Stores through a volatile pointer, which the compiler may not leave out
// however dead the bytes look afterwards.
void wipeMemory(void* memory, std::size_t size) {
    volatile auto* bytes = static_cast<volatile std::uint8_t*>(memory);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

const Cryptography& systemCryptography() {
    static const BrowserCryptography cryptography;
    return cryptography;
}

}  // namespace velmic
