/*
 * Works out with plain bit arithmetic what hiding and recovering a message should yield. Each
 * message bit is the parity of one carrier byte, so a message byte spans eight carrier bytes,
 * highest bit first. Recovery tolerates a short carrier, while hiding writes by index and needs
 * one already long enough, which growing the carrier beforehand provides.
 */
#include "carrier_oracle.h"

namespace velmic::fuzz {
namespace {

std::uint8_t byteAt(const std::vector<std::uint8_t>& file, std::size_t offset) {
    return offset < file.size() ? file[offset] : 0xFF;
}

int parityOf(unsigned value) {
    int parity = 0;
    for (; value != 0; value >>= 1) parity ^= static_cast<int>(value & 1);
    return parity;
}

}  // namespace

std::int32_t fieldAt(const std::vector<std::uint8_t>& file, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{byteAt(file, offset + i)} << (8 * i);
    return static_cast<std::int32_t>(value);
}

std::int32_t halfFieldAt(const std::vector<std::uint8_t>& file, std::size_t offset) {
    return byteAt(file, offset) | byteAt(file, offset + 1) << 8;
}

bool hasBitmapSignature(const std::vector<std::uint8_t>& file) {
    return byteAt(file, 0) == 'B' && byteAt(file, 1) == 'M';
}

std::int64_t capacityOf(std::int64_t carrierSize) {
    const std::int64_t start = static_cast<std::int64_t>(kPayloadStart);
    // Rounds down: 461 bytes hold 0 message bytes, 462 hold 1. Without the early 0, a carrier of
    // 400 bytes would give -6.
    return carrierSize < start ? 0 : (carrierSize - start) / 8;
}

std::vector<std::uint8_t> expectedHidden(const std::vector<std::uint8_t>& carrier,
                                         const std::vector<std::uint8_t>& message) {
    std::vector<std::uint8_t> result = carrier;
    const auto length = static_cast<std::uint32_t>(message.size());
    for (std::size_t i = 0; i < 4; ++i) result[kLengthOffset + i] = static_cast<std::uint8_t>(length >> (8 * i));
    for (std::size_t k = 0; k < message.size(); ++k) {
        for (std::size_t i = 0; i < 8; ++i) {
            std::uint8_t& byte = result[kPayloadStart + 8 * k + i];
            const int wanted = (message[k] >> (7 - i)) & 1;
            // Only bit 0 may change. For 0x5A the upper seven bits have parity 0, so a wanted 1
            // gives 0x5B and a wanted 0 leaves 0x5A.
            byte = static_cast<std::uint8_t>((byte & 0xFE) | (parityOf(byte >> 1) ^ wanted));
        }
    }
    return result;
}

std::vector<std::uint8_t> expectedRecovered(const std::vector<std::uint8_t>& carrier, std::size_t length) {
    std::vector<std::uint8_t> message(length);
    for (std::size_t k = 0; k < length; ++k) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            // Past the end byteAt gives 0xFF, whose eight ones have parity 0, so missing carrier
            // bytes yield zero bits.
            value = value << 1 | static_cast<unsigned>(parityOf(byteAt(carrier, kPayloadStart + 8 * k + i)));
        }
        message[k] = static_cast<std::uint8_t>(value);
    }
    return message;
}

std::vector<std::uint8_t> grownToFit(std::vector<std::uint8_t> carrier, std::size_t messageSize) {
    const std::size_t needed = kPayloadStart + 8 * messageSize;
    if (carrier.empty()) carrier.push_back(0x5A);
    // The index runs on into bytes appended earlier, which repeats the pattern; it needs the
    // non-empty start ensured above.
    for (std::size_t i = 0; carrier.size() < needed; ++i) carrier.push_back(carrier[i]);
    return carrier;
}

}  // namespace velmic::fuzz
