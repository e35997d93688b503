#include "codec/carrier_layout.h"

#include <gtest/gtest.h>

#include <array>

namespace velmic {
namespace {

TEST(GetBit, ReadsEachBitFromTheLeastSignificant) {
    EXPECT_EQ(GetBit(0x01, 0), 1);
    EXPECT_EQ(GetBit(0x01, 1), 0);
    EXPECT_EQ(GetBit(0x80, 7), 1);
    EXPECT_EQ(GetBit(0x7F, 7), 0);
    EXPECT_EQ(GetBit(0xA5, 5), 1);
    EXPECT_EQ(GetBit(0xA5, 6), 0);
}

TEST(BitCarriage, WorkedExampleLaysA5IntoEightBytesOf10) {
    const std::array<std::uint8_t, 8> expected{0x10, 0x11, 0x10, 0x11, 0x11, 0x10, 0x11, 0x10};
    for (int i = 0; i < 8; ++i) {
        // The top bit goes first and is stored inverted: 0xA5 is 1010 0101, so byte 0 stays 0x10
        // for a 1 and byte 1 becomes 0x11 for a 0.
        EXPECT_EQ(byteCarrying(0x10, GetBit(0xA5, 7 - i)), expected[static_cast<std::size_t>(i)]) << "byte " << i;
    }
}

// Runs through all 256 values because a carrier byte can start with either low bit; the mask 0xFE
// shows that the upper seven survive.
TEST(BitCarriage, EveryByteCarriesEitherBitChangingOnlyBitZero) {
    for (int value = 0; value < 256; ++value) {
        for (int bit = 0; bit < 2; ++bit) {
            const auto carried = byteCarrying(static_cast<std::uint8_t>(value), bit);
            EXPECT_EQ(bitCarriedBy(carried), bit) << value;
            EXPECT_EQ(carried & 0xFE, value & 0xFE) << value;
        }
    }
    EXPECT_EQ(bitCarriedBy(0xFF), 0);  // what a read past the end carries
}

TEST(Fields, AreLittleEndianAndSigned) {
    const std::array<std::uint8_t, 4> bytes{0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(readField(bytes.data()), 0x04030201);
    const std::array<std::uint8_t, 4> allSet{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(readField(allSet.data()), -1);
    std::array<std::uint8_t, 4> written{};
    writeField(written.data(), 0x80000000u);
    EXPECT_EQ(readField(written.data()), INT32_MIN);
}

// Fit and excess are separate columns because neither follows from the other: 453 bytes cannot
// hold an empty message, yet its excess is 0.
struct CapacityCase {
    std::int64_t carrierSize;
    std::int64_t messageSize;
    bool fits;
    std::int64_t excess;  // bytes the message has beyond the capacity
};

class Capacity : public testing::TestWithParam<CapacityCase> {};

TEST_P(Capacity, FollowsEightBytesPerByteBehindTheHeader) {
    EXPECT_EQ(carrierCanHold(GetParam().carrierSize, GetParam().messageSize), GetParam().fits);
    EXPECT_EQ(messageExcess(GetParam().carrierSize, GetParam().messageSize), GetParam().excess);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Capacity, testing::Values(
    CapacityCase{196662, 24526, true, 0},                       // 256 x 256, 24 bits: exactly full
    CapacityCase{196662, 24527, false, 1},
    CapacityCase{8 * 100 + 454, 100, true, 0},                  // equality is enough
    CapacityCase{8 * 100 + 453, 100, false, 1},
    CapacityCase{1000, 5000, false, 5000 - 68},
    CapacityCase{454, 0, true, 0},
    CapacityCase{453, 0, false, 0},                             // no room at all, yet no byte too many
    CapacityCase{446, -1, true, 0},                             // an unmeasurable message passes, then fails to open
    CapacityCase{-1, 0, false, 0},                              // an unmeasurable carrier never fits
    CapacityCase{INT64_C(1) << 40, 0x7FFFFFFF, true, 0},        // no 32-bit overflow
    CapacityCase{INT64_C(1) << 40, INT64_C(1) << 31, false, 1}  // the length field cannot say it
));
// clang-format on

TEST(Capacity, CountsWholeMessageBytesBeyondFourGigabytes) {
    EXPECT_EQ(carrierCapacity(196662), 24526);
    EXPECT_EQ(carrierCapacity(453), 0);
    // Works out to 671088583, rounded down; a size cut to 32 bits would count as 1 GiB and give
    // far less.
    EXPECT_EQ(carrierCapacity(INT64_C(5) << 30), ((INT64_C(5) << 30) - 454) / 8);
    // The quotient would be near 2^37, so the result stops at the largest length a signed 32-bit
    // field can hold.
    EXPECT_EQ(carrierCapacity(INT64_C(1) << 40), 0x7FFFFFFF);
    EXPECT_TRUE(hiddenLengthPlausible(24526, 196662));
    EXPECT_FALSE(hiddenLengthPlausible(24527, 196662));
    EXPECT_FALSE(hiddenLengthPlausible(-1, INT64_C(1) << 40));
}

}  // namespace
}  // namespace velmic
