// Vector forms of the payload loops for WebAssembly's 128-bit vectors, in a
// build that has them (the page's); they handle whole pairs of message bytes
// and return how many message bytes they did: none in a build without them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmic::detail {

std::size_t embedMessageSimd128(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier);
std::size_t extractMessageSimd128(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message);

}  // namespace velmic::detail
