/*
 * Checks a Cryptography against fixed answers, so that one which computes wrongly or accepts a
 * damaged tag is found out. givesKnownAnswers first derives a key from a passphrase, then seals
 * and opens three chunks and an empty one under a fixed key that has nothing to do with the
 * derived one. The header serves both as the associated data of each chunk and as the source of
 * the salt. The first mismatch ends the run with false.
 */
#include "crypto/known_answers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "crypto/container_layout.h"

namespace velmic {
namespace {

using Block = std::array<std::uint8_t, 16>;

// What one chunk seals to: its first and last 16 bytes of ciphertext and its tag.
struct SealedChunk {
    // At least 16, since first and last are each compared as whole blocks; below 32 the two would
    // overlap.
    std::size_t size;
    Block first;
    Block last;
    Block tag;
};

// Python's answers for the key k[i] = 29 i + 7, the header of a container
// of 600,000 iterations with the salt 10..1f, and the original bytes
// p[i] = 7 i + (i >> 8), all modulo 256.
constexpr SealedChunk kChunks[] = {
    {kContainerChunkSize,
     {0xdc, 0x6e, 0xbf, 0x35, 0x4a, 0x6d, 0xf5, 0xeb, 0xcf, 0x34, 0x02, 0xb9, 0xd2, 0x95, 0x83, 0x41},
     {0xec, 0x1b, 0x36, 0xaa, 0xe8, 0x39, 0xed, 0x15, 0xa2, 0x82, 0x45, 0xea, 0x1d, 0xbe, 0xcf, 0x20},
     {0x55, 0xab, 0xbd, 0xa7, 0x74, 0x46, 0x61, 0xad, 0x01, 0xc0, 0x19, 0xed, 0x07, 0xec, 0xaa, 0xbf}},
    {kContainerChunkSize,
     {0x15, 0x78, 0xa6, 0x4f, 0xac, 0x18, 0x84, 0x9a, 0xa6, 0xb9, 0xde, 0xb4, 0x6f, 0xa5, 0x1a, 0xe5},
     {0x22, 0x18, 0x76, 0x74, 0xf1, 0x66, 0xea, 0x50, 0x41, 0x3a, 0xbf, 0x85, 0x53, 0x64, 0x95, 0x21},
     {0x82, 0x69, 0x80, 0x43, 0x17, 0x32, 0xa5, 0xb7, 0x2f, 0xd1, 0x61, 0x36, 0x3d, 0x95, 0xfb, 0x07}},
    {100,
     {0x6c, 0xc3, 0x7f, 0x8c, 0x58, 0xbd, 0x10, 0xfd, 0xf5, 0x4e, 0x24, 0x8b, 0x2b, 0xf4, 0xac, 0x4e},
     {0xc3, 0x4c, 0x5e, 0x36, 0x89, 0x49, 0xc9, 0x34, 0xf3, 0x8e, 0xee, 0xa0, 0x0b, 0xb9, 0x21, 0x42},
     {0x75, 0x05, 0xb8, 0xa2, 0xee, 0x09, 0x60, 0x9d, 0x49, 0x01, 0x60, 0xa0, 0x6e, 0x24, 0x54, 0xba}},
};

// An empty file's one chunk, under the same key and header: only a tag.
constexpr Block kEmptyChunkTag = {0x08, 0x9d, 0xb3, 0xb1, 0xb9, 0x00, 0xc0, 0x72,
                                  0x07, 0x34, 0x69, 0xea, 0xba, 0x9f, 0x6b, 0xe9};

// "pässphrase" with the same salt and 1,000 iterations.
constexpr char kPassphrase[] = "p\xC3\xA4ssphrase";
// Passed straight to deriveKey and independent of the count written by header(); kDerivedKey holds
// for this count alone.
constexpr std::uint32_t kIterations = 1000;
constexpr std::array<std::uint8_t, kContainerKeySize> kDerivedKey = {
    0xb4, 0x62, 0xe7, 0xed, 0x49, 0x88, 0x35, 0xc8, 0xc9, 0xaf, 0x3c, 0x0c, 0x86, 0x18, 0xda, 0x5f,
    0x99, 0xec, 0xac, 0xc9, 0x60, 0x7f, 0x47, 0xeb, 0x8b, 0xda, 0x4f, 0x18, 0xa7, 0xb9, 0x0c, 0x3f};

// These bytes are authenticated with each chunk, so a change to the signature, the layout or
// kWrittenIterations changes the expected tags, though not the ciphertext.
std::array<std::uint8_t, kContainerHeaderSize> header() {
    std::array<std::uint8_t, kContainerHeaderSize> bytes{};
    std::copy(std::begin(kContainerSignature), std::end(kContainerSignature), bytes.begin());
    writeContainerIterations(bytes.data(), kWrittenIterations);
    for (std::size_t i = 0; i < kContainerSaltSize; ++i)
        bytes[kContainerSaltOffset + i] = static_cast<std::uint8_t>(0x10 + i);
    return bytes;
}

bool derivesKnownKey(const Cryptography& cryptography, const std::uint8_t* salt) {
    // sizeof counts the closing zero, which is no part of the passphrase: the array has 12 bytes
    // and 11 are appended, two of them for the ä. The capacity is exactly 11, so no append here is
    // refused.
    SecretBytes passphrase(sizeof kPassphrase - 1);
    for (std::size_t i = 0; i + 1 < sizeof kPassphrase; ++i)
        passphrase.append(static_cast<std::uint8_t>(kPassphrase[i]));
    std::array<std::uint8_t, kContainerKeySize> key{};
    return cryptography.deriveKey(passphrase, salt, kContainerSaltSize, kIterations, key.data()) && key == kDerivedKey;
}

bool equalTo(const std::uint8_t* bytes, const Block& expected) {
    return std::equal(expected.begin(), expected.end(), bytes);
}

// An empty message has only its tag, which a platform can forget to check.
bool sealsEmptyChunk(AeadCipher& cipher, const std::uint8_t* head) {
    std::uint8_t nonce[kContainerNonceSize];
    // Index 0 and marked as last at once, since an empty file has no other chunk.
    chunkNonce(0, true, nonce);
    // Gives seal and open a pointer that is not null though the size is 0; the CNG cipher needs
    // that for its output.
    std::uint8_t nothing[1] = {};
    Block tag{};
    if (!cipher.seal(nonce, head, kContainerHeaderSize, nothing, 0, nothing, tag.data()) || tag != kEmptyChunkTag)
        return false;
    if (cipher.open(nonce, head, kContainerHeaderSize, nothing, 0, tag.data(), nothing) !=
        AeadCipher::Opened::Authentic)
        return false;
    // One flipped bit turns the last byte from 0xe9 into 0xe8. The answer has to be NotAuthentic;
    // Failed does not pass either.
    tag[15] ^= 1;
    return cipher.open(nonce, head, kContainerHeaderSize, nothing, 0, tag.data(), nothing) ==
           AeadCipher::Opened::NotAuthentic;
}

}  // namespace

bool givesKnownAnswers(const Cryptography& cryptography) {
    const auto head = header();
    if (!derivesKnownKey(cryptography, head.data() + kContainerSaltOffset)) return false;

    std::array<std::uint8_t, kContainerKeySize> key{};
    // The cast keeps the low byte: key[8] is 239, and key[9] is 268 - 256 = 12.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(29 * i + 7);
    const std::unique_ptr<AeadCipher> cipher = cryptography.cipher(key.data());
    if (!cipher) return false;

    std::vector<std::uint8_t> plain(kContainerChunkSize);
    std::vector<std::uint8_t> sealed(kContainerChunkSize);
    std::vector<std::uint8_t> opened(kContainerChunkSize);
    // Where the current chunk begins in the whole plaintext, so that the byte pattern runs on
    // across chunks instead of starting afresh in each.
    std::size_t offset = 0;
    const std::size_t chunks = std::size(kChunks);
    for (std::size_t index = 0; index < chunks; ++index) {
        const SealedChunk& expected = kChunks[index];
        const std::size_t size = expected.size;
        // The shifted term keeps the pattern from repeating every 256 bytes: position 44 gives
        // 308, or 52 modulo 256, while position 300 gives 2100 + 1, or 53.
        for (std::size_t i = 0; i < size; ++i)
            plain[i] = static_cast<std::uint8_t>(7 * (offset + i) + ((offset + i) >> 8));
        std::uint8_t nonce[kContainerNonceSize];
        // Only the 100-byte chunk, index 2, is marked as last; a row added after it would take
        // that mark away.
        chunkNonce(index, index + 1 == chunks, nonce);
        Block tag{};
        if (!cipher->seal(nonce, head.data(), head.size(), plain.data(), size, sealed.data(), tag.data())) return false;
        // In the 100-byte chunk the last block is bytes 84 to 99. Beyond them sealed still holds
        // the chunk before, so size, not the end of the vector, says where to look.
        if (!equalTo(sealed.data(), expected.first) || !equalTo(sealed.data() + size - 16, expected.last) ||
            tag != expected.tag)
            return false;
        if (cipher->open(nonce, head.data(), head.size(), sealed.data(), size, tag.data(), opened.data()) !=
                AeadCipher::Opened::Authentic ||
            !std::equal(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(size), opened.begin()))
            return false;
        // A cipher that opens anything would open every damaged container.
        tag[0] ^= 1;
        if (cipher->open(nonce, head.data(), head.size(), sealed.data(), size, tag.data(), opened.data()) !=
            AeadCipher::Opened::NotAuthentic)
            return false;
        offset += size;
    }
    return sealsEmptyChunk(*cipher, head.data());
}

}  // namespace velmic
