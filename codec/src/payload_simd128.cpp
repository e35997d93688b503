#include "payload_simd128.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace velmic::detail {

#if defined(__wasm_simd128__)

namespace {

// 16 carrier bytes carry 2 message bytes. Bit 0 of each byte: its parity.
inline v128_t byteParities(v128_t bytes) { return wasm_v128_and(wasm_i8x16_popcnt(bytes), wasm_i8x16_splat(1)); }

}  // namespace

std::size_t embedMessageSimd128(const std::uint8_t* message, std::size_t messageSize, std::uint8_t* carrier) {
    const v128_t upperBits = wasm_u8x16_splat(0xFE);
    const v128_t ones = wasm_i8x16_splat(1);
    // Byte i of each half carries bit 7 - i of its message byte.
    // clang-format off
    const v128_t bitOfByte = wasm_u8x16_make(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01,
                                             0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
    // clang-format on
    std::size_t done = 0;
    for (; done + 2 <= messageSize; done += 2) {
        const v128_t pair = wasm_v128_load16_splat(message + done);
        const v128_t spread = wasm_i8x16_shuffle(pair, pair, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1);
        const v128_t bits = wasm_v128_and(wasm_i8x16_eq(wasm_v128_and(spread, bitOfByte), bitOfByte), ones);

        std::uint8_t* bytes = carrier + 8 * done;
        const v128_t upper = wasm_v128_and(wasm_v128_load(bytes), upperBits);
        wasm_v128_store(bytes, wasm_v128_or(upper, wasm_v128_xor(byteParities(upper), bits)));
    }
    return done;
}

std::size_t extractMessageSimd128(const std::uint8_t* carrier, std::size_t messageSize, std::uint8_t* message) {
    std::size_t done = 0;
    for (; done + 2 <= messageSize; done += 2) {
        const v128_t high = wasm_i8x16_shl(byteParities(wasm_v128_load(carrier + 8 * done)), 7);
        // The mask instruction puts byte i at bit i; the first carrier byte
        // of a group carries the most significant bit, so each is reversed.
        const v128_t reversed = wasm_i8x16_shuffle(high, high, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
        const auto two = static_cast<std::uint32_t>(wasm_i8x16_bitmask(reversed));
        message[done] = static_cast<std::uint8_t>(two);
        message[done + 1] = static_cast<std::uint8_t>(two >> 8);
    }
    return done;
}

#else

std::size_t embedMessageSimd128(const std::uint8_t*, std::size_t, std::uint8_t*) { return 0; }
std::size_t extractMessageSimd128(const std::uint8_t*, std::size_t, std::uint8_t*) { return 0; }

#endif

}  // namespace velmic::detail
