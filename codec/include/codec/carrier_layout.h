// The carrier format: where the hidden length lives, which bytes carry the
// message and how one carrier byte carries one message bit.
#pragma once

#include <cstdint>

#include "files/little_endian.h"

namespace velmic {

// Leading carrier bytes that never carry payload: the 54-byte BMP header
// (with the hidden length at offsets 6..9) plus 400 bytes behind it.
constexpr std::int64_t CarrierHeaderSize = 454;
constexpr std::int64_t kCarrierBytesPerMessageByte = 8;
constexpr std::int64_t kHiddenLengthOffset = 6;
constexpr std::int64_t kHiddenLengthEnd = 10;
// The length field is a signed 32-bit number: longer messages cannot be told.
constexpr std::int64_t kMaxMessageSize = 0x7FFFFFFF;

// Bit n (0 = least significant) of value, as 0 or 1.
constexpr int GetBit(std::uint8_t value, int n) { return (value >> n) & 1; }

// 1 when value has an odd number of set bits: the message bit it carries.
constexpr int bitCarriedBy(std::uint8_t value) {
    int parity = 0;
    for (int n = 7; n >= 0; --n) parity ^= GetBit(value, n);
    return parity;
}

// value with only its lowest bit changed so that it carries bit.
constexpr std::uint8_t byteCarrying(std::uint8_t value, int bit) {
    int upperParity = 0;
    for (int n = 7; n >= 1; --n) upperParity ^= GetBit(value, n);
    return static_cast<std::uint8_t>((value & 0xFE) | (upperParity ^ (bit & 1)));
}

// Fields are four unsigned bytes, least significant first, held signed.
constexpr std::int32_t readField(const std::uint8_t* bytes) { return static_cast<std::int32_t>(readLittle32(bytes)); }

constexpr void writeField(std::uint8_t* bytes, std::uint32_t value) { writeLittle32(bytes, value); }

// Whether a carrier of carrierSize bytes takes a message of messageSize
// bytes (C >= 8 x M + 454). A size of -1 means "could not be measured";
// a message the length field cannot describe never fits.
constexpr bool carrierCanHold(std::int64_t carrierSize, std::int64_t messageSize) {
    if (messageSize > kMaxMessageSize) return false;
    return carrierSize >= kCarrierBytesPerMessageByte * messageSize + CarrierHeaderSize;
}

// The largest message a carrier of carrierSize bytes takes, capped at what
// the length field can describe.
constexpr std::int64_t carrierCapacity(std::int64_t carrierSize) {
    if (carrierSize < CarrierHeaderSize) return 0;
    const std::int64_t capacity = (carrierSize - CarrierHeaderSize) / kCarrierBytesPerMessageByte;
    return capacity < kMaxMessageSize ? capacity : kMaxMessageSize;
}

// How many bytes a message of messageSize is beyond what a carrier of
// carrierSize can hold; 0 when it is not. Only carrierCanHold says whether
// it fits: a carrier shorter than CarrierHeaderSize takes no message at all,
// not even an empty one, which is then 0 bytes too large.
constexpr std::int64_t messageExcess(std::int64_t carrierSize, std::int64_t messageSize) {
    const std::int64_t capacity = carrierCapacity(carrierSize);
    return messageSize > capacity ? messageSize - capacity : 0;
}

// Whether a hidden length read from a carrier of carrierSize bytes can be real.
constexpr bool hiddenLengthPlausible(std::int32_t hiddenLength, std::int64_t carrierSize) {
    return hiddenLength >= 0 && hiddenLength <= carrierCapacity(carrierSize);
}

}  // namespace velmic
