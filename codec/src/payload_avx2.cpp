#include "payload_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMIC_HAVE_AVX2_PATH 1
#include <immintrin.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#endif

namespace velmic::detail {

#if VELMIC_HAVE_AVX2_PATH

namespace {

// The helpers are always inlined, so no 32-byte vector is ever passed or
// returned through memory: 64-bit Windows only aligns the stack to 16 bytes,
// and GCC there would spill such a vector with an aligned move to a slot it
// never realigned. The Windows build also has the assembler turn every
// aligned vector move into an unaligned one (see codec/CMakeLists.txt).
#define VELMIC_AVX2_HELPER __attribute__((target("avx2"), always_inline)) inline

// 32 carrier bytes carry 4 message bytes. A byte's parity is that of its
// two nibbles XORed together, looked up in a 16-entry table.
VELMIC_AVX2_HELPER __m256i nibbleParity(__m256i bytes, __m256i table) {
    const __m256i folded = _mm256_xor_si256(bytes, _mm256_srli_epi16(bytes, 4));
    return _mm256_shuffle_epi8(table, _mm256_and_si256(folded, _mm256_set1_epi8(0x0F)));
}

constexpr std::uint32_t kNibbleParity = 0x6996;  // bit n: parity of n

VELMIC_AVX2_HELPER __m256i parityTable(char one) {
    char entries[16];
    for (int n = 0; n < 16; ++n) entries[n] = (kNibbleParity >> n) & 1 ? one : 0;
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
    return _mm256_broadcastsi128_si256(table);
}

}  // namespace

// VELMIC_PARITY=portable keeps to the portable path on a processor with
// AVX2, so that the tests can run every operation on both.
bool avx2Available() {
    const char* path = std::getenv("VELMIC_PARITY");
    if (path != nullptr && std::string_view(path) == "portable") return false;
    return __builtin_cpu_supports("avx2");
}

__attribute__((target("avx2"))) std::size_t embedMessageAvx2(const std::uint8_t* message, std::size_t messageSize,
                                                             std::uint8_t* carrier) {
    const __m256i table = parityTable(1);
    const __m256i upperBits = _mm256_set1_epi8(static_cast<char>(0xFE));
    const __m256i ones = _mm256_set1_epi8(1);
    // Byte i of group k takes message byte k ...
    // clang-format off
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                                            2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    // clang-format on
    // ... and carries its bit 7 - i.
    const __m256i bitOfByte = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ull));

    std::size_t done = 0;
    for (; done + 4 <= messageSize; done += 4) {
        std::uint32_t four;
        std::memcpy(&four, message + done, sizeof four);
        const __m256i selected =
            _mm256_and_si256(_mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(four)), spread), bitOfByte);
        const __m256i bits = _mm256_and_si256(_mm256_cmpeq_epi8(selected, bitOfByte), ones);

        __m256i* bytes = reinterpret_cast<__m256i*>(carrier + 8 * done);
        const __m256i upper = _mm256_and_si256(_mm256_loadu_si256(bytes), upperBits);
        const __m256i lowest = _mm256_xor_si256(nibbleParity(upper, table), bits);
        _mm256_storeu_si256(bytes, _mm256_or_si256(upper, lowest));
    }
    return done;
}

__attribute__((target("avx2"))) std::size_t extractMessageAvx2(const std::uint8_t* carrier, std::size_t messageSize,
                                                               std::uint8_t* message) {
    const __m256i table = parityTable(static_cast<char>(0x80));
    // The mask instruction puts byte i at bit i; the first carrier byte of a
    // group carries the most significant bit, so each group is reversed.
    // clang-format off
    const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                             7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    // clang-format on
    std::size_t done = 0;
    for (; done + 4 <= messageSize; done += 4) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(carrier + 8 * done));
        const __m256i parities = _mm256_shuffle_epi8(nibbleParity(bytes, table), reverse);
        const auto four = static_cast<std::uint32_t>(_mm256_movemask_epi8(parities));
        std::memcpy(message + done, &four, sizeof four);
    }
    return done;
}

#else

bool avx2Available() { return false; }
std::size_t embedMessageAvx2(const std::uint8_t*, std::size_t, std::uint8_t*) { return 0; }
std::size_t extractMessageAvx2(const std::uint8_t*, std::size_t, std::uint8_t*) { return 0; }

#endif

}  // namespace velmic::detail
