// The encrypted message: a file of its own, hidden like any other.
//
//   offset  size  field
//   0       8     the ASCII bytes VLMCENC2
//   8       4     PBKDF2 iteration count, little-endian unsigned
//   12      16    random salt
//   28      ...   the chunks
//
// The key is PBKDF2-HMAC-SHA256 of the passphrase's bytes with the salt and
// the iteration count, 32 bytes; the salt is new for every container, and
// so is the key. The original file is cut into chunks of 65,536 bytes; the
// last holds 1 to 65,536 bytes, or none only when the whole file is empty.
// Each chunk is sealed on its own, in one AES-256-GCM call: its nonce is its
// index as an 11-byte big-endian number and then 1 for the final chunk, 0
// for every other; the 28 header bytes are its associated data; its 16-byte
// tag follows its ciphertext.
//
// So every chunk is proved before a byte of it is used, every platform
// seals a chunk in one call, and a chunk moved, repeated, dropped or cut
// off, a changed header and bytes after the final chunk all fail a tag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/little_endian.h"

namespace velmic {

using ContainerSignature = std::uint8_t[8];
inline constexpr ContainerSignature kContainerSignature = {'V', 'L', 'M', 'C', 'E', 'N', 'C', '2'};
// The first container, never released: told apart so that it can be named,
// but not read.
inline constexpr ContainerSignature kEarlierContainerSignature = {'V', 'L', 'M', 'C', 'E', 'N', 'C', '1'};
constexpr std::size_t kContainerSignatureSize = sizeof kContainerSignature;
constexpr std::size_t kContainerIterationsOffset = 8;
constexpr std::size_t kContainerSaltOffset = 12;
constexpr std::size_t kContainerSaltSize = 16;
constexpr std::size_t kContainerHeaderSize = 28;
constexpr std::size_t kContainerKeySize = 32;

// age's and Tink's choice: large enough that the tags cost 0.02 %, small
// enough that a chunk held back until its tag is checked costs no memory.
constexpr std::size_t kContainerChunkSize = 64 * 1024;
constexpr std::size_t kContainerTagSize = 16;
constexpr std::size_t kContainerSealedChunkSize = kContainerChunkSize + kContainerTagSize;
constexpr std::size_t kContainerNonceSize = 12;
// The header and one empty chunk, an empty file's container.
constexpr std::int64_t kSmallestContainerSize = kContainerHeaderSize + kContainerTagSize;

// Written into every container the tool makes: OWASP's figure for
// PBKDF2-HMAC-SHA256, about a third of a second on a current core.
constexpr std::uint32_t kWrittenIterations = 600000;
// Fewer makes guessing cheap; more is no passphrase a user would wait for
// (10,000,000 take several seconds, over a minute under emulation), and a
// damaged field must not hold the tool for long.
constexpr std::uint32_t kMinIterations = 100000;
constexpr std::uint32_t kMaxIterations = 10000000;

constexpr bool iterationsAccepted(std::uint32_t iterations) {
    return iterations >= kMinIterations && iterations <= kMaxIterations;
}

// How many chunks a file of plainSize bytes is sealed in: an empty one too.
constexpr std::int64_t containerChunks(std::int64_t plainSize) {
    const auto chunk = static_cast<std::int64_t>(kContainerChunkSize);
    return plainSize == 0 ? 1 : (plainSize + chunk - 1) / chunk;
}

// The size of the container of a file of plainSize bytes; -1 stays -1.
constexpr std::int64_t containerSize(std::int64_t plainSize) {
    if (plainSize < 0) return plainSize;
    return static_cast<std::int64_t>(kContainerHeaderSize) + plainSize +
           static_cast<std::int64_t>(kContainerTagSize) * containerChunks(plainSize);
}

// The size of the file a container of size bytes holds, its inverse; -1
// for a size no container has.
constexpr std::int64_t plainSizeOf(std::int64_t size) {
    if (size < kSmallestContainerSize) return -1;
    const std::int64_t chunks = (size - static_cast<std::int64_t>(kContainerHeaderSize) +
                                 static_cast<std::int64_t>(kContainerSealedChunkSize) - 1) /
                                static_cast<std::int64_t>(kContainerSealedChunkSize);
    const std::int64_t plain =
        size - static_cast<std::int64_t>(kContainerHeaderSize) - chunks * static_cast<std::int64_t>(kContainerTagSize);
    return containerSize(plain) == size ? plain : -1;
}

// The nonce of chunk index: the index as 11 big-endian bytes, then whether
// it is the final chunk.
inline void chunkNonce(std::uint64_t index, bool final, std::uint8_t* nonce) {
    for (std::size_t i = 0; i < kContainerNonceSize - 1; ++i) {
        const std::size_t shift = 8 * (kContainerNonceSize - 2 - i);
        nonce[i] = static_cast<std::uint8_t>(shift < 64 ? index >> shift : 0);
    }
    nonce[kContainerNonceSize - 1] = final ? 1 : 0;
}

// Whether size leading bytes start with all of signature.
constexpr bool startsWithSignature(const std::uint8_t* bytes, std::size_t size, const ContainerSignature& signature) {
    if (size < kContainerSignatureSize) return false;
    for (std::size_t i = 0; i < kContainerSignatureSize; ++i) {
        if (bytes[i] != signature[i]) return false;
    }
    return true;
}

// Whether size leading bytes start with this version's signature (all of it).
constexpr bool hasContainerSignature(const std::uint8_t* bytes, std::size_t size) {
    return startsWithSignature(bytes, size, kContainerSignature);
}

// The iteration count of a header; needs kContainerIterationsOffset + 4 bytes.
constexpr std::uint32_t containerIterations(const std::uint8_t* header) {
    return readLittle32(header + kContainerIterationsOffset);
}

constexpr void writeContainerIterations(std::uint8_t* header, std::uint32_t iterations) {
    writeLittle32(header + kContainerIterationsOffset, iterations);
}

}  // namespace velmic
