// The primitives from OpenSSL 3's libcrypto.
#include <openssl/crypto.h>
#include <openssl/evp.h>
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

bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// One context keeps the key; every message starts it again with its own
// nonce, which leaves the key as it is.
class OpenSslGcm final : public AeadCipher {
public:
    explicit OpenSslGcm(CipherContext context) : m_context(std::move(context)) {}

    bool seal(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
              const std::uint8_t* plain, std::size_t size, std::uint8_t* out, std::uint8_t* tag) override {
        if (!fitsInt(associatedSize) || !fitsInt(size)) return false;
        EVP_CIPHER_CTX* context = m_context.get();
        int length = 0;
        if (EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, nonce) != 1) return false;
        if (EVP_EncryptUpdate(context, nullptr, &length, associated, static_cast<int>(associatedSize)) != 1)
            return false;
        if (EVP_EncryptUpdate(context, out, &length, plain, static_cast<int>(size)) != 1) return false;
        if (static_cast<std::size_t>(length) != size) return false;
        // GCM holds nothing back: the end writes no bytes, only makes the tag.
        if (EVP_EncryptFinal_ex(context, out + length, &length) != 1 || length != 0) return false;
        return EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kContainerTagSize), tag) == 1;
    }

    Opened open(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag, std::uint8_t* out) override {
        if (!fitsInt(associatedSize) || !fitsInt(size)) return Opened::Failed;
        EVP_CIPHER_CTX* context = m_context.get();
        int length = 0;
        if (EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, nonce) != 1) return Opened::Failed;
        if (EVP_DecryptUpdate(context, nullptr, &length, associated, static_cast<int>(associatedSize)) != 1)
            return Opened::Failed;
        if (EVP_DecryptUpdate(context, out, &length, sealed, static_cast<int>(size)) != 1) return Opened::Failed;
        if (static_cast<std::size_t>(length) != size) return Opened::Failed;
        // OpenSSL takes the expected tag through a non-const pointer but only reads it.
        std::uint8_t expected[kContainerTagSize];
        std::copy(tag, tag + kContainerTagSize, expected);
        if (EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kContainerTagSize), expected) != 1)
            return Opened::Failed;
        // The only failure left is the tag's.
        return EVP_DecryptFinal_ex(context, out + length, &length) == 1 ? Opened::Authentic : Opened::NotAuthentic;
    }

private:
    CipherContext m_context;
};

class OpenSslCryptography final : public Cryptography {
public:
    OpenSslCryptography() {
        // A key derivation the work stopped waiting for runs on to its end in
        // a thread of its own, even while the process exits: OpenSSL's state
        // must not be torn down under it.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    }

    bool fillRandom(std::uint8_t* bytes, std::size_t size) const override {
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

    bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize,
                   std::uint32_t iterations, std::uint8_t* key) const override {
        if (!fitsInt(passphrase.size()) || !fitsInt(saltSize) || iterations > INT_MAX) return false;
        return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passphrase.data()), static_cast<int>(passphrase.size()),
                                 salt, static_cast<int>(saltSize), static_cast<int>(iterations), EVP_sha256(),
                                 static_cast<int>(kContainerKeySize), key) == 1;
    }

    std::unique_ptr<AeadCipher> cipher(const std::uint8_t* key) const override {
        CipherContext context(EVP_CIPHER_CTX_new());
        if (!context) return nullptr;
        if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1) return nullptr;
        if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kContainerNonceSize),
                                nullptr) != 1)
            return nullptr;
        // The key is set once; each message sets its nonce.
        if (EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key, nullptr) != 1) return nullptr;
        return std::make_unique<OpenSslGcm>(std::move(context));
    }
};

}  // namespace

void wipeMemory(void* memory, std::size_t size) { OPENSSL_cleanse(memory, size); }

const Cryptography& systemCryptography() {
    // Never destroyed: a derivation still running as the process exits uses it.
    static const Cryptography* const system = new OpenSslCryptography;
    return *system;
}

}  // namespace velmic
