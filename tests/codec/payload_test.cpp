/*
 * Checks hiding message bytes in the parity of carrier bytes, one message bit to each carrier
 * byte, so a carrier needs eight bytes for each byte of message. Worked values pin the bit order
 * in each direction. Faster loops are then held to the byte-at-a-time reference on generated data,
 * and a last test limits what embedding may alter.
 */
#include "codec/payload.h"

#include <gtest/gtest.h>

#include "bmp_fixture.h"

namespace velmic {
namespace {

using test::Bytes;
using test::patternBytes;

TEST(Payload, WorkedExamplesHoldBothWays) {
    // 0x10 has one bit set, so its parity is already 1. 0xA5 is 10100101, taken from the top bit
    // down: a 1 leaves 0x10 as it is, a 0 flips bit 0 and gives 0x11.
    Bytes carrier(8, 0x10);
    const std::uint8_t message = 0xA5;
    embedMessage(&message, 1, carrier.data());
    EXPECT_EQ(carrier, (Bytes{0x10, 0x11, 0x10, 0x11, 0x11, 0x10, 0x11, 0x10}));

    // Parities 0 1 0 0 0 0 0 1 give 0x41.
    const Bytes parities{0x00, 0x01, 0x03, 0xFF, 0x05, 0x06, 0x0C, 0x07};
    std::uint8_t recovered = 0;
    extractMessage(parities.data(), 1, &recovered);
    EXPECT_EQ(recovered, 0x41);
}

using EmbedLoop = void (*)(const std::uint8_t*, std::size_t, std::uint8_t*);
using ExtractLoop = void (*)(const std::uint8_t*, std::size_t, std::uint8_t*);

struct LoopCase {
    const char* name;
    EmbedLoop embed;
    ExtractLoop extract;
};

class FastLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(FastLoops, MatchTheByteAtATimeDefinition) {
    // Sizes fall on and beside multiples of 4 and 8, so a loop working in wider steps must also
    // get its leftover bytes right; 32771 is 32768 + 3.
    for (std::size_t size : {1u, 3u, 4u, 7u, 8u, 9u, 4096u, 32771u}) {
        const Bytes message = patternBytes(size, static_cast<std::uint32_t>(size));
        const Bytes carrier = patternBytes(size * 8, static_cast<std::uint32_t>(size) + 1);

        Bytes fast = carrier;
        Bytes reference = carrier;
        GetParam().embed(message.data(), size, fast.data());
        embedMessageReference(message.data(), size, reference.data());
        ASSERT_EQ(fast, reference) << size;

        Bytes recovered(size);
        GetParam().extract(fast.data(), size, recovered.data());
        EXPECT_EQ(recovered, message) << size;
        Bytes fromCarrier(size);
        Bytes fromCarrierReference(size);
        // This carrier holds no embedded message, so extraction is compared on arbitrary parities
        // too, not just on bytes the paired embed loop wrote.
        GetParam().extract(carrier.data(), size, fromCarrier.data());
        extractMessageReference(carrier.data(), size, fromCarrierReference.data());
        EXPECT_EQ(fromCarrier, fromCarrierReference) << size;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, FastLoops, testing::Values(
    LoopCase{"dispatched", embedMessage, extractMessage},
    LoopCase{"portableWords", embedMessageWords, extractMessageWords}
), [](const testing::TestParamInfo<LoopCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(Payload, EmbeddingChangesAtMostBitZero) {
    const Bytes message = patternBytes(1000, 3);
    const Bytes carrier = patternBytes(8000, 4);
    Bytes out = carrier;
    embedMessage(message.data(), message.size(), out.data());
    for (std::size_t i = 0; i < carrier.size(); ++i) ASSERT_EQ(out[i] & 0xFE, carrier[i] & 0xFE) << i;
}

}  // namespace
}  // namespace velmic
