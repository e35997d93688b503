// Vector forms of the payload loops for x86 processors with AVX2, chosen at
// run time; they handle whole groups of four message bytes and return how
// many message bytes they did.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmic::detail {

bool avx2Available();
std::size_t embedMessageAvx2(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier);
std::size_t extractMessageAvx2(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message);

}  // namespace velmic::detail
