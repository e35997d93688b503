// The primitives from Windows' CNG (bcrypt.dll).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "crypto/cipher.h"
#include "crypto/container_layout.h"

#ifndef STATUS_AUTH_TAG_MISMATCH
#define STATUS_AUTH_TAG_MISMATCH static_cast<NTSTATUS>(0xC000A002L)
#endif

namespace velmic {
namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

bool fitsUlong(std::size_t size) { return size <= static_cast<std::size_t>(ULONG_MAX); }

struct AlgorithmCloser {
    void operator()(void* algorithm) const {
        BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(algorithm), 0);
    }
};
using Algorithm = std::unique_ptr<void, AlgorithmCloser>;
struct KeyDestroyer {
    void operator()(void* key) const { BCryptDestroyKey(static_cast<BCRYPT_KEY_HANDLE>(key)); }
};
using Key = std::unique_ptr<void, KeyDestroyer>;

Algorithm openAlgorithm(const wchar_t* name, ULONG flags) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!succeeded(BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, flags))) return nullptr;
    return Algorithm(algorithm);
}

// Every message in one BCryptEncrypt or BCryptDecrypt call, without
// chaining: the key object keeps no state from one call to the next.
class CngGcm final : public AeadCipher {
public:
    CngGcm(Algorithm algorithm, Key key) : m_algorithm(std::move(algorithm)), m_key(std::move(key)) {}

    bool seal(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
              const std::uint8_t* plain, std::size_t size, std::uint8_t* out, std::uint8_t* tag) override {
        if (!fitsUlong(associatedSize) || !fitsUlong(size)) return false;
        BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info = modeInfo(nonce, associated, associatedSize, tag);
        ULONG written = 0;
        // out is never null, even for no bytes: CNG takes a null output as a
        // question about the size it needs.
        const NTSTATUS status =
            BCryptEncrypt(static_cast<BCRYPT_KEY_HANDLE>(m_key.get()), const_cast<PUCHAR>(plain),
                          static_cast<ULONG>(size), &info, nullptr, 0, out, static_cast<ULONG>(size), &written, 0);
        return succeeded(status) && written == size;
    }

    Opened open(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag, std::uint8_t* out) override {
        if (!fitsUlong(associatedSize) || !fitsUlong(size)) return Opened::Failed;
        if (size == 0) return openEmpty(nonce, associated, associatedSize, tag);
        // CNG reads the expected tag through a non-const pointer without changing it.
        BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info =
            modeInfo(nonce, associated, associatedSize, const_cast<std::uint8_t*>(tag));
        ULONG written = 0;
        const NTSTATUS status =
            BCryptDecrypt(static_cast<BCRYPT_KEY_HANDLE>(m_key.get()), const_cast<PUCHAR>(sealed),
                          static_cast<ULONG>(size), &info, nullptr, 0, out, static_cast<ULONG>(size), &written, 0);
        if (status == STATUS_AUTH_TAG_MISMATCH) return Opened::NotAuthentic;
        return succeeded(status) && written == size ? Opened::Authentic : Opened::Failed;
    }

private:
    // An empty message is nothing but its tag, which BCryptDecrypt is given
    // to check; Wine's bcrypt takes any tag then. Sealing the empty message
    // again makes the tag it must have, which is the check GCM itself does.
    Opened openEmpty(const std::uint8_t* nonce, const std::uint8_t* associated, std::size_t associatedSize,
                     const std::uint8_t* tag) {
        std::uint8_t nothing[1] = {};
        std::uint8_t expected[kContainerTagSize];
        if (!seal(nonce, associated, associatedSize, nothing, 0, nothing, expected)) return Opened::Failed;
        // Every byte compared, so that the time taken tells nothing of where they differ.
        std::uint8_t difference = 0;
        for (std::size_t i = 0; i < kContainerTagSize; ++i)
            difference |= static_cast<std::uint8_t>(expected[i] ^ tag[i]);
        return difference == 0 ? Opened::Authentic : Opened::NotAuthentic;
    }

    // CNG reads the nonce and the associated data through non-const pointers without changing them.
    static BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO modeInfo(const std::uint8_t* nonce, const std::uint8_t* associated,
                                                          std::size_t associatedSize, std::uint8_t* tag) {
        BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO info;
        BCRYPT_INIT_AUTH_MODE_INFO(info);
        info.pbNonce = const_cast<PUCHAR>(nonce);
        info.cbNonce = static_cast<ULONG>(kContainerNonceSize);
        info.pbAuthData = const_cast<PUCHAR>(associated);
        info.cbAuthData = static_cast<ULONG>(associatedSize);
        info.pbTag = tag;
        info.cbTag = static_cast<ULONG>(kContainerTagSize);
        return info;
    }

    Algorithm m_algorithm;
    Key m_key;
};

class CngCryptography final : public Cryptography {
public:
    bool fillRandom(std::uint8_t* bytes, std::size_t size) const override {
        while (size > 0) {
            const auto piece = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
            if (!succeeded(BCryptGenRandom(nullptr, bytes, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
            bytes += piece;
            size -= piece;
        }
        return true;
    }

    bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize,
                   std::uint32_t iterations, std::uint8_t* key) const override {
        if (!fitsUlong(passphrase.size()) || !fitsUlong(saltSize)) return false;
        const Algorithm hmac = openAlgorithm(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
        if (!hmac) return false;
        // CNG reads the passphrase and the salt through non-const pointers without changing them.
        return succeeded(BCryptDeriveKeyPBKDF2(
            static_cast<BCRYPT_ALG_HANDLE>(hmac.get()), const_cast<PUCHAR>(passphrase.data()),
            static_cast<ULONG>(passphrase.size()), const_cast<PUCHAR>(salt), static_cast<ULONG>(saltSize), iterations,
            key, static_cast<ULONG>(kContainerKeySize), 0));
    }

    std::unique_ptr<AeadCipher> cipher(const std::uint8_t* key) const override {
        Algorithm aes = openAlgorithm(BCRYPT_AES_ALGORITHM, 0);
        if (!aes) return nullptr;
        auto mode = const_cast<PUCHAR>(reinterpret_cast<const UCHAR*>(BCRYPT_CHAIN_MODE_GCM));
        if (!succeeded(BCryptSetProperty(static_cast<BCRYPT_ALG_HANDLE>(aes.get()), BCRYPT_CHAINING_MODE, mode,
                                         sizeof(BCRYPT_CHAIN_MODE_GCM), 0)))
            return nullptr;
        // CNG copies the key into its key object.
        BCRYPT_KEY_HANDLE handle = nullptr;
        if (!succeeded(BCryptGenerateSymmetricKey(static_cast<BCRYPT_ALG_HANDLE>(aes.get()), &handle, nullptr, 0,
                                                  const_cast<PUCHAR>(key), static_cast<ULONG>(kContainerKeySize), 0)))
            return nullptr;
        Key cngKey(handle);
        return std::make_unique<CngGcm>(std::move(aes), std::move(cngKey));
    }
};

}  // namespace

void wipeMemory(void* memory, std::size_t size) { SecureZeroMemory(memory, size); }

const Cryptography& systemCryptography() {
    // Never destroyed: a derivation still running as the process exits uses it.
    static const Cryptography* const system = new CngCryptography;
    return *system;
}

}  // namespace velmic
