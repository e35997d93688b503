// The primitives from OpenSSL 3's libcrypto.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "crypto/cipher.h"
#include "crypto/container_layout.h"

namespace velmic {
namespace {

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// OpenSSL counts in int; larger pieces go through in parts.
constexpr std::size_t kLargestPiece = 1 << 30;

class OpenSslGcm final : public GcmCipher {
public:
    OpenSslGcm(CipherContext context, Direction direction) : m_context(std::move(context)), m_direction(direction) {}

    std::int64_t update(const std::uint8_t* in, std::size_t size, std::uint8_t* out) override {
        std::int64_t written = 0;
        while (size > 0) {
            const std::size_t piece = size < kLargestPiece ? size : kLargestPiece;
            int length = 0;
            const int ok =
                m_direction == Direction::Encrypt
                    ? EVP_EncryptUpdate(m_context.get(), out + written, &length, in, static_cast<int>(piece))
                    : EVP_DecryptUpdate(m_context.get(), out + written, &length, in, static_cast<int>(piece));
            if (ok != 1) return -1;
            written += length;
            in += piece;
            size -= piece;
        }
        return written;
    }

    std::int64_t finishEncrypting(std::uint8_t* out, std::uint8_t* tag) override {
        int length = 0;
        if (EVP_EncryptFinal_ex(m_context.get(), out, &length) != 1) return -1;
        if (EVP_CIPHER_CTX_ctrl(m_context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kContainerTagSize), tag) != 1)
            return -1;
        return length;
    }

    std::int64_t finishDecrypting(std::uint8_t* out, const std::uint8_t* tag) override {
        // OpenSSL takes the expected tag through a non-const pointer but only reads it.
        std::uint8_t expected[kContainerTagSize];
        std::copy(tag, tag + kContainerTagSize, expected);
        if (EVP_CIPHER_CTX_ctrl(m_context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kContainerTagSize), expected) !=
            1)
            return -1;
        int length = 0;
        if (EVP_DecryptFinal_ex(m_context.get(), out, &length) != 1) return -1;
        return length;
    }

private:
    CipherContext m_context;
    Direction m_direction;
};

}  // namespace

void wipeMemory(void* memory, std::size_t size) { OPENSSL_cleanse(memory, size); }

bool fillRandom(std::uint8_t* bytes, std::size_t size) {
    // The kernel's own source, as for any key material; it blocks only
    // before the pool is first seeded at boot.
    while (size > 0) {
        const ssize_t got = ::getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize, std::uint32_t iterations,
               std::uint8_t* key) {
    if (passphrase.size() > INT_MAX || saltSize > INT_MAX || iterations > INT_MAX) return false;
    return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passphrase.data()), static_cast<int>(passphrase.size()),
                             salt, static_cast<int>(saltSize), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(kContainerKeySize), key) == 1;
}

std::unique_ptr<GcmCipher> GcmCipher::start(Direction direction, const std::uint8_t* key, const std::uint8_t* nonce,
                                            const std::uint8_t* associated, std::size_t associatedSize) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || associatedSize > INT_MAX) return nullptr;
    const bool encrypt = direction == Direction::Encrypt;
    auto init = encrypt ? EVP_EncryptInit_ex : EVP_DecryptInit_ex;
    if (init(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1) return nullptr;
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kContainerNonceSize), nullptr) != 1)
        return nullptr;
    if (init(context.get(), nullptr, nullptr, key, nonce) != 1) return nullptr;
    int length = 0;
    const int ok =
        encrypt ? EVP_EncryptUpdate(context.get(), nullptr, &length, associated, static_cast<int>(associatedSize))
                : EVP_DecryptUpdate(context.get(), nullptr, &length, associated, static_cast<int>(associatedSize));
    if (ok != 1) return nullptr;
    return std::make_unique<OpenSslGcm>(std::move(context), direction);
}

}  // namespace velmic
