// Failures after the files are open: every one is reported, none leaves an
// output or a temporary file behind, none touches an existing output.
#include <gtest/gtest.h>

#include <functional>

#include "bmp_fixture.h"
#include "faulty_file_system.h"
#include "velmic/carrier_layout.h"
#include "velmic/engine.h"
#include "velmic/system_file_system.h"

namespace velmic {
namespace {

using fakes::FaultyFileSystem;
using test::Bytes;

// 700 x 500 x 24 bits: 1,050,054 bytes, so the payload spans several blocks
// and a tail follows it.
constexpr std::int64_t kMessageSize = 60000;
constexpr std::int64_t kPayloadEnd = CarrierHeaderSize + 8 * kMessageSize;

enum class Operation { Hide, Recover };
enum class Role { Carrier, Message, Save };

struct FaultCase {
    const char* name;
    Operation operation;
    std::function<void(FaultyFileSystem&, const std::string& carrier, const std::string& message,
                       const std::string& save)>
        inject;
    OutcomeKind expected;
    Role concerns;
};

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, AreReportedAndLeaveNoOutput) {
    const auto& param = GetParam();
    test::ScratchDir dir;
    const std::string carrier = dir.file("carrier.bmp");
    const std::string message = dir.file("message.bin");
    const std::string save = dir.file("save.out");
    test::writeFileBytes(carrier, test::makeBmp({700, 500, 24}));
    test::writeFileBytes(message, test::patternBytes(kMessageSize));
    if (param.operation == Operation::Recover) {
        SystemFileSystem plain;
        ASSERT_EQ(hideFile(plain, {carrier, message, carrier}).kind, OutcomeKind::Done);
    }
    const Bytes previous{9, 8, 7};
    test::writeFileBytes(save, previous);

    SystemFileSystem system;
    FaultyFileSystem files(system);
    param.inject(files, carrier, message, save);
    const Outcome outcome = param.operation == Operation::Hide ? hideFile(files, {carrier, message, save})
                                                               : recoverFile(files, {carrier, save});
    EXPECT_EQ(outcome.kind, param.expected);
    const std::string& concerned = param.concerns == Role::Carrier   ? carrier
                                   : param.concerns == Role::Message ? message
                                                                     : save;
    EXPECT_EQ(outcome.file, concerned);
    EXPECT_EQ(test::readFileBytes(save), previous);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"carrier.bmp", "message.bin", "save.out"}));
}

using FS = FaultyFileSystem;

void failCarrierReadAt(FS& files, const std::string& carrier, std::int64_t at) {
    files.setInputFault(carrier, {at, -1});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Faults, testing::Values(
    FaultCase{"hideCarrierReadFailsInHeader", Operation::Hide,
              [](FS& f, auto& c, auto&, auto&) { failCarrierReadAt(f, c, 100); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"hideCarrierReadFailsInPayload", Operation::Hide,
              [](FS& f, auto& c, auto&, auto&) { failCarrierReadAt(f, c, kPayloadEnd - 5); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"hideCarrierReadFailsInTail", Operation::Hide,
              [](FS& f, auto& c, auto&, auto&) { failCarrierReadAt(f, c, kPayloadEnd + 1000); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"hideCarrierShrinksInPayload", Operation::Hide,
              [](FS& f, auto& c, auto&, auto&) { f.setInputFault(c, {-1, kPayloadEnd - 1}); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"hideCarrierShrinksInTail", Operation::Hide,
              [](FS& f, auto& c, auto&, auto&) { f.setInputFault(c, {-1, kPayloadEnd + 1000}); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"hideMessageReadFails", Operation::Hide,
              [](FS& f, auto&, auto& m, auto&) { f.setInputFault(m, {kMessageSize / 2, -1}); }, OutcomeKind::CantRead, Role::Message},
    FaultCase{"hideMessageShrinks", Operation::Hide,
              [](FS& f, auto&, auto& m, auto&) { f.setInputFault(m, {-1, kMessageSize - 1}); }, OutcomeKind::CantRead, Role::Message},
    FaultCase{"hideWriteFailsInHeader", Operation::Hide,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {10, false, false}); }, OutcomeKind::CantWrite, Role::Save},
    FaultCase{"hideWriteFailsInPayload", Operation::Hide,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {kPayloadEnd / 2, false, false}); }, OutcomeKind::CantWrite, Role::Save},
    FaultCase{"hideWriteFailsInTail", Operation::Hide,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {kPayloadEnd + 10, false, false}); }, OutcomeKind::CantWrite, Role::Save},
    FaultCase{"hideCommitFails", Operation::Hide,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {-1, true, false}); }, OutcomeKind::CantWrite, Role::Save},
    FaultCase{"hideCannotCreate", Operation::Hide,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {-1, false, true}); }, OutcomeKind::CantCreate, Role::Save},
    FaultCase{"hideMessageOfTwoGigabytesIsTooLarge", Operation::Hide,
              [](FS& f, auto& c, auto& m, auto&) { f.setMeasuredSize(c, INT64_C(1) << 40); f.setMeasuredSize(m, INT64_C(1) << 31); },
              OutcomeKind::TooLarge, Role::Message},
    FaultCase{"recoverReadFailsInHeader", Operation::Recover,
              [](FS& f, auto& c, auto&, auto&) { failCarrierReadAt(f, c, 8); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"recoverReadFailsInPayload", Operation::Recover,
              [](FS& f, auto& c, auto&, auto&) { failCarrierReadAt(f, c, kPayloadEnd - 100); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"recoverCarrierShrinks", Operation::Recover,
              [](FS& f, auto& c, auto&, auto&) { f.setInputFault(c, {-1, kPayloadEnd - 1}); }, OutcomeKind::CantRead, Role::Carrier},
    FaultCase{"recoverWriteFails", Operation::Recover,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {kMessageSize - 1, false, false}); }, OutcomeKind::CantWrite, Role::Save},
    FaultCase{"recoverCommitFails", Operation::Recover,
              [](FS& f, auto&, auto&, auto& s) { f.setOutputFault(s, {-1, true, false}); }, OutcomeKind::CantWrite, Role::Save}
), [](const testing::TestParamInfo<FaultCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(Faults, CarrierThatVanishesAfterMeasuringCannotBeOpened) {
    test::ScratchDir dir;
    const std::string message = dir.file("m");
    test::writeFileBytes(message, Bytes{1});
    SystemFileSystem system;
    FaultyFileSystem files(system);
    files.setMeasuredSize(dir.file("gone.bmp"), 10000);
    EXPECT_EQ(outcomeText(hideFile(files, {dir.file("gone.bmp"), message, dir.file("o")})),
              "Can't open file " + dir.file("gone.bmp"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"m"});
}

}  // namespace
}  // namespace velmic
