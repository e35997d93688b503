#include "codec/carrier_probe.h"

#include <gtest/gtest.h>

#include "bitmap_builder.h"
#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "memory_file_system.h"

namespace velmic {
namespace {

using test::Bytes;
using test::cut;

// Builds the 54 header bytes with hidden at offset 6, width at 18 and height at 22, lowest byte
// first. The rest stays zero, including the header size at 14, and the probe is still expected to
// read the sizes as 32-bit fields.
Bytes header(std::uint32_t hidden, std::uint32_t width, std::uint32_t height) {
    Bytes bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (int i = 0; i < 4; ++i) {
        bytes[6 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hidden >> (8 * i));
        bytes[18 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(width >> (8 * i));
        bytes[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    return bytes;
}

// An OS/2 1.x bitmap of 127 x 64, 8 bits per pixel, with a 12-byte header.
Bytes coreBitmap(std::uint32_t hidden) {
    test::BitmapLayout layout;
    layout.headerSize = 12;
    layout.width = 127;
    layout.height = 64;
    layout.bitsPerPixel = 8;
    layout.reserved = hidden;
    layout.palette = test::distinctPalette(256);
    // A row of 127 one-byte pixels is padded to a multiple of four, hence 128 bytes for each of
    // the 64 rows.
    layout.pixels = Bytes(128 * 64, 7);
    return test::buildBitmap(layout);
}

// Bytes missing from a cut header count as 0xFF. Cutting 0x11223344 after offset 7 leaves 0x44 and
// 0x33, which gives 0xFFFF3344; a lone signature gives -1 in each field. The 12-byte header has
// 16-bit sizes that are not sign-extended, so its cut height 0x40 becomes 0xFF40.
struct ProbeCase {
    const char* name;
    Bytes bytes;
    bool isBitmap;
    std::int32_t hiddenLength;
    std::int32_t width;
    std::int32_t height;
};

class Probe : public testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, ReadsTheHeaderFields) {
    fakes::MemoryInput input(GetParam().bytes);
    // Starts as true so that the check below passes only if the probe itself clears the flag; an
    // early end of file is no failure.
    bool failed = true;
    const CarrierProbe probe = ProbeCarrier(input, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(probe.IsBitmap, GetParam().isBitmap);
    if (!GetParam().isBitmap) return;
    EXPECT_EQ(probe.HiddenLength, GetParam().hiddenLength);
    EXPECT_EQ(probe.Width, GetParam().width);
    EXPECT_EQ(probe.Height, GetParam().height);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Probe, testing::Values(
    ProbeCase{"clean", header(0, 256, 256), true, 0, 256, 256},
    ProbeCase{"cryptic", header(1000, 3, 7), true, 1000, 3, 7},
    ProbeCase{"topDown", header(0, 10, static_cast<std::uint32_t>(-10)), true, 0, 10, -10},
    ProbeCase{"hiddenLengthTopBitSet", header(0xFFFFFFFFu, 1, 1), true, -1, 1, 1},
    ProbeCase{"empty", Bytes{}, false, 0, 0, 0},
    ProbeCase{"onlyB", Bytes{'B'}, false, 0, 0, 0},
    ProbeCase{"BwithoutM", Bytes{'B', 'X', 0, 0}, false, 0, 0, 0},
    ProbeCase{"MB", Bytes{'M', 'B'}, false, 0, 0, 0},
    ProbeCase{"signatureOnly", Bytes{'B', 'M'}, true, -1, -1, -1},
    ProbeCase{"endsInsideTheLength", cut(header(0x11223344, 5, 5), 8), true, static_cast<std::int32_t>(0xFFFF3344u), -1, -1},
    ProbeCase{"endsInsideTheHeight", cut(header(0, 5, 0x01020304), 24), true, 0, 5, static_cast<std::int32_t>(0xFFFF0304u)},
    ProbeCase{"coreHeaderSizesAreSixteenBits", coreBitmap(9), true, 9, 127, 64},
    ProbeCase{"coreHeaderEndsInsideTheHeight", cut(coreBitmap(0), 21), true, 0, 127, 0xFF40},
    ProbeCase{"realBitmap", test::makeBmp({640, 480, 8, false, 42, 1}), true, 42, 640, 480}
), [](const testing::TestParamInfo<ProbeCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(Probe, ReportsAReadError) {
    fakes::MemoryFileSystem memory;
    memory.put("carrier.bmp", header(0, 1, 1));
    fakes::FaultyFileSystem files(memory);
    fakes::FaultyFileSystem::InputFault fault;
    // The error strikes at offset 0, before even the signature can be read.
    fault.failAt = 0;
    files.setInputFault("carrier.bmp", fault);
    const auto input = files.openForReading("carrier.bmp");
    ASSERT_NE(input, nullptr);
    bool failed = false;
    ProbeCarrier(*input, &failed);
    EXPECT_TRUE(failed);
}

// A carrier of 454 + 8 x 40 + 5 bytes, whose payload area carries message
// as far as it goes, with hiddenLength in its length field.
Bytes carrierHolding(const Bytes& message, std::uint32_t hiddenLength) {
    // The 5 spare bytes are too few for another message byte, so the capacity rounds down to 40. A
    // message longer than that would make the loop below write past the end of the vector.
    Bytes carrier = test::patternBytes(454 + 8 * 40 + 5, 3);
    carrier[0] = 'B';
    carrier[1] = 'M';
    // The length is written independently of the message, which lets the table claim 41 bytes or a
    // negative count over the same payload.
    writeField(&carrier[6], hiddenLength);
    for (std::size_t k = 0; k < message.size(); ++k) {
        for (int i = 0; i < 8; ++i) {
            // Message byte k takes the eight carrier bytes from 454 + 8k, top bit first; k = 39
            // ends at offset 773 of 779.
            auto& byte = carrier[454 + 8 * k + static_cast<std::size_t>(i)];
            byte = byteCarrying(byte, GetBit(message[k], 7 - i));
        }
    }
    return carrier;
}

const Bytes kMessage = test::patternBytes(40, 11);

// count must not exceed the 40 bytes of kMessage, or the range runs past its end.
Bytes messageBytes(std::size_t count) { return Bytes(kMessage.begin(), kMessage.begin() + count); }

// messageStartBytes is how much is asked for, messageStart what must come back: the smaller of the
// request and the hidden length, and nothing when the length is implausible. In rows that are
// refused, plausible and messageStart are not compared.
struct ReportCase {
    const char* name;
    Bytes file;
    std::size_t messageStartBytes;
    OutcomeKind outcome;
    bool plausible;
    Bytes messageStart;
};

class ProbeFile : public testing::TestWithParam<ReportCase> {};

TEST_P(ProbeFile, RefusesOrReportsInFull) {
    const ReportCase& row = GetParam();
    test::ScratchDir dir;
    const std::string path = dir.file("carrier.bmp");
    test::writeFileBytes(path, row.file);
    SystemFileSystem files;

    const auto probed = probeCarrierFile(files, path, row.messageStartBytes);

    EXPECT_EQ(probed.outcome.kind, row.outcome);
    if (row.outcome != OutcomeKind::Done) {
        EXPECT_EQ(probed.outcome.file, path);
        return;
    }
    const CarrierReport& report = probed.report;
    EXPECT_TRUE(report.probe.IsBitmap);
    EXPECT_EQ(report.probe.HiddenLength, readField(&row.file[6]));
    EXPECT_EQ(report.size, static_cast<std::int64_t>(row.file.size()));
    EXPECT_EQ(report.capacity, (static_cast<std::int64_t>(row.file.size()) - 454) / 8);
    // The state depends only on whether the length field is zero, so the implausible and negative
    // rows are still reported as cryptic.
    EXPECT_EQ(report.state(), report.probe.HiddenLength == 0 ? "clean" : "cryptic");
    EXPECT_EQ(report.plausible, row.plausible);
    EXPECT_EQ(report.messageStart, row.messageStart);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ProbeFile, testing::Values(
    ReportCase{"clean", carrierHolding({}, 0), 16, OutcomeKind::Done, true, {}},
    ReportCase{"crypticNotAsked", carrierHolding(kMessage, 40), 0, OutcomeKind::Done, true, {}},
    ReportCase{"crypticFirstBytes", carrierHolding(kMessage, 40), 16, OutcomeKind::Done, true, messageBytes(16)},
    ReportCase{"crypticShorterThanAsked", carrierHolding(messageBytes(3), 3), 4096, OutcomeKind::Done, true,
               messageBytes(3)},
    ReportCase{"crypticFull", carrierHolding(kMessage, 40), 40, OutcomeKind::Done, true, kMessage},
    // One byte more than 40 does not fit: nothing is recovered from it.
    ReportCase{"implausible", carrierHolding(kMessage, 41), 16, OutcomeKind::Done, false, {}},
    ReportCase{"negative", carrierHolding(kMessage, 0x80000000u), 16, OutcomeKind::Done, false, {}},
    ReportCase{"notBitmap", Bytes{'B', 'X', 0, 0}, 16, OutcomeKind::NotBitmap, true, {}},
    ReportCase{"empty", Bytes{}, 16, OutcomeKind::NotBitmap, true, {}}
), [](const testing::TestParamInfo<ReportCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(ProbeFileRefusal, CannotOpen) {
    test::ScratchDir dir;
    SystemFileSystem files;

    const auto missing = probeCarrierFile(files, dir.file("missing.bmp"));
    EXPECT_EQ(outcomeText(missing.outcome), "Can't open file " + dir.file("missing.bmp"));
    // A directory exists but cannot be read as a carrier, so it must be refused at opening, like a
    // missing file.
    const auto folder = probeCarrierFile(files, dir.path());
    EXPECT_EQ(folder.outcome.kind, OutcomeKind::CantOpen);
}

// A carrier that ends inside the message it claims, after it was measured,
// has changed under the probe: a read error, not a short message.
TEST(ProbeFileRefusal, CarrierEndingInsideTheMessageStart) {
    test::ScratchDir dir;
    const std::string path = dir.file("carrier.bmp");
    test::writeFileBytes(path, carrierHolding(kMessage, 40));
    SystemFileSystem system;
    fakes::FaultyFileSystem files(system);
    // Reading ends at offset 534, after ten whole message bytes, while the length field still
    // claims 40. Nine bytes need the carrier only up to 526 and succeed; eleven need it up to 542
    // and must fail.
    files.setInputFault(path, {-1, 454 + 8 * 10});

    EXPECT_EQ(probeCarrierFile(files, path, 9).outcome.kind, OutcomeKind::Done);
    EXPECT_EQ(probeCarrierFile(files, path, 11).outcome.kind, OutcomeKind::CantRead);
}

}  // namespace
}  // namespace velmic
