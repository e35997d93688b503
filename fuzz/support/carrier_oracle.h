// The carrier format restated plainly, one bit at a time, as the yardstick
// the fuzz targets hold the codec's results against. Written apart from the
// codec on purpose: a fault shared by both would go unseen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmic::fuzz {

constexpr std::size_t kPayloadStart = 454;
constexpr std::size_t kLengthOffset = 6;

// The four bytes at offset, least significant first, held signed; bytes
// beyond the end count as 0xFF.
std::int32_t fieldAt(const std::vector<std::uint8_t>& file, std::size_t offset);

// The two bytes at offset, least significant first, unsigned; bytes beyond
// the end count as 0xFF.
std::int32_t halfFieldAt(const std::vector<std::uint8_t>& file, std::size_t offset);

bool hasBitmapSignature(const std::vector<std::uint8_t>& file);

// The largest message a carrier of this many bytes can hold.
std::int64_t capacityOf(std::int64_t carrierSize);

// The carrier with the length field set and the message's bits laid into the
// parities of the bytes from offset 454 on; the carrier must be large enough.
std::vector<std::uint8_t> expectedHidden(const std::vector<std::uint8_t>& carrier,
                                         const std::vector<std::uint8_t>& message);

// The length bytes read out of the parities of the bytes from offset 454 on;
// bytes beyond the end count as 0xFF.
std::vector<std::uint8_t> expectedRecovered(const std::vector<std::uint8_t>& carrier, std::size_t length);

// The carrier's bytes repeated (an empty one started with a single byte)
// until it holds a message of messageSize bytes exactly.
std::vector<std::uint8_t> grownToFit(std::vector<std::uint8_t> carrier, std::size_t messageSize);

}  // namespace velmic::fuzz
