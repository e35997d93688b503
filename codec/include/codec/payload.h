// The inner loops: laying message bits into carrier bytes and taking them
// out again, over spans in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmic {

// carrier holds 8 x messageSize bytes; each gets its lowest bit adjusted so
// that its parity carries one message bit, most significant bit first.
void embedMessage(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier);

// Reads messageSize message bytes from the parities of 8 x messageSize carrier bytes.
void extractMessage(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message);

// The portable forms, eight carrier bytes to a 64-bit word; embedMessage and
// extractMessage use vector instructions instead where the processor has them.
void embedMessageWords(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier);
void extractMessageWords(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message);

// One byte at a time, straight from the format's definition: the reference
// the fast loops are tested against.
void embedMessageReference(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier);
void extractMessageReference(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message);

}  // namespace velmic
