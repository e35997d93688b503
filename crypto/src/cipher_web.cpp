// The page has no cipher of its own. The browser's cryptography (Web
// Crypto) takes a whole message at once for AES-GCM and answers with a
// promise, so it cannot be streamed over a message of any length in
// constant memory; and a cipher of our own is never an option. Every
// cipher call is refused, which the codec reports as a cipher failure; the
// page never asks for one, as the window shows the encrypt options inert.
#include <unistd.h>

#include "crypto/cipher.h"

namespace velmic {

// Stores through a volatile pointer, which the compiler may not leave out
// however dead the bytes look afterwards.
void wipeMemory(void* memory, std::size_t size) {
    volatile auto* bytes = static_cast<volatile std::uint8_t*>(memory);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

// The browser's random source (crypto.getRandomValues), as getentropy
// gives it, at most 256 bytes a call.
bool fillRandom(std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const std::size_t piece = size < 256 ? size : 256;
        if (::getentropy(bytes, piece) != 0) return false;
        bytes += piece;
        size -= piece;
    }
    return true;
}

bool deriveKey(const SecretBytes&, const std::uint8_t*, std::size_t, std::uint32_t, std::uint8_t*) { return false; }

std::unique_ptr<GcmCipher> GcmCipher::start(Direction, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                            std::size_t) {
    return nullptr;
}

}  // namespace velmic
