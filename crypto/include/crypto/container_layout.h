// The encrypted message: a file of its own, hidden like any other.
//
//   offset  size  field
//   0       8     the ASCII bytes VLMCENC1
//   8       4     PBKDF2 iteration count, little-endian unsigned
//   12      16    random salt
//   28      12    random nonce
//   40      n     AES-256-GCM ciphertext of the original file's bytes
//   40 + n  16    the GCM tag
//
// The key is PBKDF2-HMAC-SHA256 of the passphrase's bytes with the salt and
// the iteration count, 32 bytes; the 40 header bytes are the associated
// data, so a changed field fails the tag like changed ciphertext does.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmic {

inline constexpr std::uint8_t kContainerSignature[] = {'V', 'L', 'M', 'C', 'E', 'N', 'C', '1'};
constexpr std::size_t kContainerSignatureSize = sizeof kContainerSignature;
constexpr std::size_t kContainerIterationsOffset = 8;
constexpr std::size_t kContainerSaltOffset = 12;
constexpr std::size_t kContainerSaltSize = 16;
constexpr std::size_t kContainerNonceOffset = 28;
constexpr std::size_t kContainerNonceSize = 12;
constexpr std::size_t kContainerHeaderSize = 40;
constexpr std::size_t kContainerTagSize = 16;
constexpr std::size_t kContainerKeySize = 32;
// What encrypting adds to a file's size.
constexpr std::int64_t kContainerOverhead = kContainerHeaderSize + kContainerTagSize;

// Written into every container the tool makes: OWASP's figure for
// PBKDF2-HMAC-SHA256, about a third of a second on a current core.
constexpr std::uint32_t kWrittenIterations = 600000;
// Fewer makes guessing cheap; more is no passphrase a user would wait for,
// and a damaged field must not hold the tool for hours.
constexpr std::uint32_t kMinIterations = 100000;
constexpr std::uint32_t kMaxIterations = 100000000;

constexpr bool iterationsAccepted(std::uint32_t iterations) {
    return iterations >= kMinIterations && iterations <= kMaxIterations;
}

// Whether size leading bytes start with the signature (all of it).
constexpr bool hasContainerSignature(const std::uint8_t* bytes, std::size_t size) {
    if (size < kContainerSignatureSize) return false;
    for (std::size_t i = 0; i < kContainerSignatureSize; ++i) {
        if (bytes[i] != kContainerSignature[i]) return false;
    }
    return true;
}

// The iteration count of a header; needs kContainerIterationsOffset + 4 bytes.
constexpr std::uint32_t containerIterations(const std::uint8_t* header) {
    const std::uint8_t* field = header + kContainerIterationsOffset;
    return std::uint32_t{field[0]} | std::uint32_t{field[1]} << 8 | std::uint32_t{field[2]} << 16 |
           std::uint32_t{field[3]} << 24;
}

inline void writeContainerIterations(std::uint8_t* header, std::uint32_t iterations) {
    for (std::size_t i = 0; i < 4; ++i)
        header[kContainerIterationsOffset + i] = static_cast<std::uint8_t>(iterations >> (8 * i));
}

}  // namespace velmic
