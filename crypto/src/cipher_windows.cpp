// The primitives from Windows' CNG (bcrypt.dll).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "crypto/cipher.h"
#include "crypto/container_layout.h"

#ifndef STATUS_AUTH_TAG_MISMATCH
#define STATUS_AUTH_TAG_MISMATCH static_cast<NTSTATUS>(0xC000A002L)
#endif

namespace velmic {
namespace {

constexpr std::size_t kAesBlock = 16;
static_assert(kCipherHeldBack == kAesBlock, "CNG holds back at most one block between calls");

bool succeeded(NTSTATUS status) { return status >= 0; }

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

// AES-GCM in chained calls: every call but the last takes whole blocks and
// carries BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG; the last one, which always has
// the held bytes (at least one, unless the whole message is empty), ends the
// chain and makes or checks the tag.
class CngGcm final : public GcmCipher {
public:
    CngGcm(Algorithm algorithm, Key key, Direction direction, const std::uint8_t* nonce, const std::uint8_t* associated,
           std::size_t associatedSize)
        : m_algorithm(std::move(algorithm)),
          m_key(std::move(key)),
          m_direction(direction),
          m_associated(associated, associated + associatedSize) {
        std::copy(nonce, nonce + kContainerNonceSize, m_nonce.begin());
        BCRYPT_INIT_AUTH_MODE_INFO(m_info);
        m_info.pbNonce = m_nonce.data();
        m_info.cbNonce = static_cast<ULONG>(m_nonce.size());
        m_info.pbAuthData = m_associated.data();
        m_info.cbAuthData = static_cast<ULONG>(m_associated.size());
        m_info.pbTag = m_tag.data();
        m_info.cbTag = static_cast<ULONG>(m_tag.size());
        m_info.pbMacContext = m_macContext.data();
        m_info.cbMacContext = static_cast<ULONG>(m_macContext.size());
        m_info.dwFlags = BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG;
    }
    ~CngGcm() override {
        SecureZeroMemory(m_held.data(), m_held.size());
        SecureZeroMemory(m_macContext.data(), m_macContext.size());
    }

    std::int64_t update(const std::uint8_t* in, std::size_t size, std::uint8_t* out) override {
        std::int64_t written = 0;
        // Complete the held block first, when more than it is coming.
        if (m_heldSize > 0 && m_heldSize + size > kAesBlock) {
            const std::size_t filling = kAesBlock - m_heldSize;
            std::copy(in, in + filling, m_held.begin() + static_cast<std::ptrdiff_t>(m_heldSize));
            in += filling;
            size -= filling;
            if (!call(m_held.data(), kAesBlock, out)) return -1;
            written += kAesBlock;
            m_heldSize = 0;
        }
        if (m_heldSize == 0 && size > kAesBlock) {
            // Whole blocks, keeping at least one byte back for the last call.
            const std::size_t blocks = ((size - 1) / kAesBlock) * kAesBlock;
            for (std::size_t done = 0; done < blocks;) {
                const std::size_t piece = std::min<std::size_t>(blocks - done, 1u << 30);
                if (!call(in + done, piece, out + written)) return -1;
                done += piece;
                written += static_cast<std::int64_t>(piece);
            }
            in += blocks;
            size -= blocks;
        }
        std::copy(in, in + size, m_held.begin() + static_cast<std::ptrdiff_t>(m_heldSize));
        m_heldSize += size;
        return written;
    }

    std::int64_t finishEncrypting(std::uint8_t* out, std::uint8_t* tag) override {
        if (!finish(out)) return -1;
        std::copy(m_tag.begin(), m_tag.end(), tag);
        return static_cast<std::int64_t>(m_finalSize);
    }

    std::int64_t finishDecrypting(std::uint8_t* out, const std::uint8_t* tag) override {
        std::copy(tag, tag + kContainerTagSize, m_tag.begin());
        if (!finish(out)) return -1;
        return static_cast<std::int64_t>(m_finalSize);
    }

private:
    // out is never null, even for no bytes: CNG takes a null output as a
    // question about the size it needs.
    bool call(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
        ULONG written = 0;
        auto input = const_cast<PUCHAR>(in);
        const auto length = static_cast<ULONG>(size);
        // The working state between chained calls; a message in one call has none.
        PUCHAR chain = m_info.pbMacContext != nullptr ? m_chain.data() : nullptr;
        const auto chainSize = chain != nullptr ? static_cast<ULONG>(m_chain.size()) : 0;
        const NTSTATUS status = m_direction == Direction::Encrypt
                                    ? BCryptEncrypt(static_cast<BCRYPT_KEY_HANDLE>(m_key.get()), input, length, &m_info,
                                                    chain, chainSize, out, length, &written, 0)
                                    : BCryptDecrypt(static_cast<BCRYPT_KEY_HANDLE>(m_key.get()), input, length, &m_info,
                                                    chain, chainSize, out, length, &written, 0);
        m_chained = m_chained || (m_info.dwFlags & BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG) != 0;
        return succeeded(status) && written == length;
    }

    bool finish(std::uint8_t* out) {
        m_info.dwFlags &= ~static_cast<ULONG>(BCRYPT_AUTH_MODE_CHAIN_CALLS_FLAG);
        if (!m_chained) {
            // The whole message in this one call: no chain to carry on.
            m_info.pbMacContext = nullptr;
            m_info.cbMacContext = 0;
        }
        m_finalSize = m_heldSize;
        const bool ok = call(m_held.data(), m_heldSize, out);
        m_heldSize = 0;
        return ok;
    }

    Algorithm m_algorithm;
    Key m_key;
    Direction m_direction;
    std::array<std::uint8_t, kContainerNonceSize> m_nonce{};
    std::vector<std::uint8_t> m_associated;
    std::array<std::uint8_t, kContainerTagSize> m_tag{};
    std::array<std::uint8_t, kContainerTagSize> m_macContext{};
    std::array<std::uint8_t, kAesBlock> m_chain{};  // CNG's working state between chained calls
    std::array<std::uint8_t, kAesBlock> m_held{};
    std::size_t m_heldSize = 0;
    std::size_t m_finalSize = 0;
    bool m_chained = false;  // whether a chained call has been made
    BCRYPT_AUTHENTICATED_CIPHER_MODE_INFO m_info{};
};

}  // namespace

void wipeMemory(void* memory, std::size_t size) { SecureZeroMemory(memory, size); }

bool fillRandom(std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const auto piece = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
        if (!succeeded(BCryptGenRandom(nullptr, bytes, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return false;
        bytes += piece;
        size -= piece;
    }
    return true;
}

bool deriveKey(const SecretBytes& passphrase, const std::uint8_t* salt, std::size_t saltSize, std::uint32_t iterations,
               std::uint8_t* key) {
    const Algorithm hmac = openAlgorithm(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!hmac) return false;
    // CNG reads the passphrase and the salt through non-const pointers without changing them.
    return succeeded(BCryptDeriveKeyPBKDF2(static_cast<BCRYPT_ALG_HANDLE>(hmac.get()),
                                           const_cast<PUCHAR>(passphrase.data()), static_cast<ULONG>(passphrase.size()),
                                           const_cast<PUCHAR>(salt), static_cast<ULONG>(saltSize), iterations, key,
                                           static_cast<ULONG>(kContainerKeySize), 0));
}

std::unique_ptr<GcmCipher> GcmCipher::start(Direction direction, const std::uint8_t* key, const std::uint8_t* nonce,
                                            const std::uint8_t* associated, std::size_t associatedSize) {
    Algorithm aes = openAlgorithm(BCRYPT_AES_ALGORITHM, 0);
    if (!aes) return nullptr;
    auto mode = const_cast<PUCHAR>(reinterpret_cast<const UCHAR*>(BCRYPT_CHAIN_MODE_GCM));
    if (!succeeded(BCryptSetProperty(static_cast<BCRYPT_ALG_HANDLE>(aes.get()), BCRYPT_CHAINING_MODE, mode,
                                     sizeof(BCRYPT_CHAIN_MODE_GCM), 0)))
        return nullptr;
    BCRYPT_KEY_HANDLE handle = nullptr;
    if (!succeeded(BCryptGenerateSymmetricKey(static_cast<BCRYPT_ALG_HANDLE>(aes.get()), &handle, nullptr, 0,
                                              const_cast<PUCHAR>(key), static_cast<ULONG>(kContainerKeySize), 0)))
        return nullptr;
    Key cngKey(handle);
    return std::make_unique<CngGcm>(std::move(aes), std::move(cngKey), direction, nonce, associated, associatedSize);
}

}  // namespace velmic
