#include "codec/payload.h"

#include <cstring>

#include "codec/carrier_layout.h"
#include "payload_avx2.h"
#include "payload_simd128.h"

namespace velmic {
namespace {

// Eight carrier bytes are handled as one 64-bit word: the parity of every
// byte at once by folding shifts (only bit 0 of each byte is kept, so bits
// that spill in from the neighbouring byte never matter), and the eight
// message bits spread to or gathered from bit 0 of each byte by multiplies.
constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kUpperBits = 0xFEFEFEFEFEFEFEFEull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kBitPerByte = 0x0102040810204080ull;  // byte i holds bit 7 - i
constexpr std::uint64_t kGather = 0x8040201008040201ull;

constexpr bool kLittleEndian =
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
#else
    false;
#endif

inline std::uint64_t load64(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void store64(std::uint8_t* bytes, std::uint64_t word) { std::memcpy(bytes, &word, sizeof word); }

// Bit 0 of each byte: the parity of that byte.
inline std::uint64_t byteParities(std::uint64_t word) {
    word ^= word >> 4;
    word ^= word >> 2;
    word ^= word >> 1;
    return word & kLowBits;
}

// Byte i (in memory order) becomes bit 7 - i of the message byte, as 0 or 1.
inline std::uint64_t spreadBits(std::uint8_t messageByte) {
    const std::uint64_t selected = (messageByte * kLowBits) & kBitPerByte;
    return ((selected + ~kHighBits) & kHighBits) >> 7;
}

}  // namespace

void embedMessageReference(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier) {
    for (std::size_t k = 0; k < messageSize; ++k) {
        for (int i = 0; i < 8; ++i) {
            std::uint8_t& byte = carrier[8 * k + static_cast<std::size_t>(i)];
            byte = byteCarrying(byte, GetBit(message[k], 7 - i));
        }
    }
}

void extractMessageReference(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message) {
    for (std::size_t k = 0; k < messageSize; ++k) {
        std::uint8_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = static_cast<std::uint8_t>(value << 1 | bitCarriedBy(carrier[8 * k + static_cast<std::size_t>(i)]));
        }
        message[k] = value;
    }
}

void embedMessageWords(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier) {
    if (!kLittleEndian) return embedMessageReference(message, messageSize, carrier);
    for (std::size_t k = 0; k < messageSize; ++k) {
        std::uint8_t* bytes = carrier + 8 * k;
        const std::uint64_t upper = load64(bytes) & kUpperBits;
        store64(bytes, upper | (byteParities(upper) ^ spreadBits(message[k])));
    }
}

void extractMessageWords(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message) {
    if (!kLittleEndian) return extractMessageReference(carrier, messageSize, message);
    for (std::size_t k = 0; k < messageSize; ++k) {
        message[k] = static_cast<std::uint8_t>((byteParities(load64(carrier + 8 * k)) * kGather) >> 56);
    }
}

void embedMessage(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier) {
    std::size_t done = detail::avx2Available() ? detail::embedMessageAvx2(message, messageSize, carrier) : 0;
    done += detail::embedMessageSimd128(message + done, messageSize - done, carrier + 8 * done);
    embedMessageWords(message + done, messageSize - done, carrier + 8 * done);
}

void extractMessage(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message) {
    std::size_t done = detail::avx2Available() ? detail::extractMessageAvx2(carrier, messageSize, message) : 0;
    done += detail::extractMessageSimd128(carrier + 8 * done, messageSize - done, message + done);
    extractMessageWords(carrier + 8 * done, messageSize - done, message + done);
}

}  // namespace velmic
