// Failures after the files are open: every one is reported, none leaves an
// output or a temporary file behind, none touches an existing output. Other
// programs' moves during a run (a name that appears, a link swapped, an
// input that grows or shrinks) are reported too, and lose nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "faulty_file_system.h"
#include "files/system_file_system.h"
#include "folder_snapshot.h"

namespace velmic {
namespace {

using fakes::FaultyFileSystem;
using test::Bytes;

// 700 x 500 x 24 bits: 1,050,054 bytes, so the payload spans several blocks
// and a tail follows it.
constexpr std::int64_t kMessageSize = 60000;
// Offset of the first carrier byte after the hidden message. A message byte takes eight carrier
// bytes, so 60,000 of them take 480,000 after the header, and more than half of the 1,050,054
// bytes are left as tail. Rows aim just below this value to hit the payload and just above it to
// hit the tail.
constexpr std::int64_t kPayloadEnd = CarrierHeaderSize + 8 * kMessageSize;

// Chooses between hideFile and recoverFile, and whether the carrier must be given a message before
// the run.
enum class Operation { Hide, Recover };
// Names a file by its part in the run. The tables are built before a test has its folder, so they
// can't hold paths, and each test turns the role into one.
enum class Role { Carrier, Message, Save };

// One row of the fault table: what to break, in which operation, and which outcome must come back
// about which file.
struct FaultCase {
    // Becomes part of the test's name through the generator at the end of the table, so it has to
    // be unique and made of letters, digits and underscores.
    const char* name;
    Operation operation;
    // Sets the fault on the wrapper before the run. It is handed the paths because they are known
    // only once the test has made its folder.
    std::function<void(FaultyFileSystem&, const std::string& carrier, const std::string& message,
                       const std::string& save)>
        inject;
    OutcomeKind expected;
    // The file the outcome must name, which is the one that failed and not merely one that was
    // open at the time.
    Role concerns;
};

// A carrier and a message in a folder of their own, and the output's name
// there; for a recovery, the carrier holds the message.
struct RunFiles {
    // The members below are initialised before this body runs, so the paths are ready here.
    explicit RunFiles(Operation operation) {
        test::writeFileBytes(carrier, test::makeBmp({700, 500, 24}));
        test::writeFileBytes(message, test::patternBytes(kMessageSize));
        // Preparing a recovery goes through the plain file system, and the message is hidden in
        // place, with the carrier as its own output. No injected fault can reach this step.
        SystemFileSystem plain;
        if (operation == Operation::Recover)
            made = hideFile(plain, {carrier, message, carrier}).kind == OutcomeKind::Done;
    }

    // Has to stay the first member: the initialisers below call dir.file(), and members are built
    // in the order they are declared.
    test::ScratchDir dir;
    std::string carrier = dir.file("carrier.bmp");
    std::string message = dir.file("message.bin");
    std::string save = dir.file("save.out");
    // A constructor can't use ASSERT macros, which return from the function they stand in, so the
    // result is kept for the test to assert. It stays true for hiding, where nothing is prepared.
    bool made = true;
};

// With the prefix of the instantiation these tests run as Table/Faults, apart from the plain tests
// below that use the name Faults.
class Faults : public testing::TestWithParam<FaultCase> {};

// Runs one operation with one fault over real files, then checks the outcome's kind and file, the
// bytes of the older output, and the folder's list of names.
TEST_P(Faults, AreReportedAndLeaveNoOutput) {
    const auto& param = GetParam();
    const RunFiles run(param.operation);
    ASSERT_TRUE(run.made);
    const test::ScratchDir& dir = run.dir;
    const std::string& carrier = run.carrier;
    const std::string& message = run.message;
    const std::string& save = run.save;
    // An output that exists beforehand shows more than a missing one would: a deleted, emptied or
    // half-written file all differ from these three bytes.
    const Bytes previous{9, 8, 7};
    test::writeFileBytes(save, previous);

    SystemFileSystem system;
    FaultyFileSystem files(system);
    // The faults go in after all the files are laid out and before the run, so that they hit
    // nothing but the operation under test.
    param.inject(files, carrier, message, save);
    const Outcome outcome = param.operation == Operation::Hide ? hideFile(files, {carrier, message, save})
                                                               : recoverFile(files, {carrier, save});
    EXPECT_EQ(outcome.kind, param.expected);
    const std::string& concerned = param.concerns == Role::Carrier   ? carrier
                                   : param.concerns == Role::Message ? message
                                                                     : save;
    EXPECT_EQ(outcome.file, concerned);
    EXPECT_EQ(test::readFileBytes(save), previous);
    // The exact list of names, so a temporary file left in the folder fails the test as surely as
    // a missing input.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"carrier.bmp", "message.bin", "save.out"}));
}

using FS = FaultyFileSystem;

void failCarrierReadAt(FS& files, const std::string& carrier, std::int64_t at) {
    // The first value is the offset at which reading fails, the second the length the file shrinks
    // to; -1 leaves a fault out. The rows about shrinking fill in the second one instead.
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

// The system's reason for a failed read or write is the file's that failed,
// taken as it fails.
TEST(Faults, CarryTheSystemsReasonOfTheFileThatFailed) {
    // Reads and writes get different codes, so a reason taken from the wrong kind of failure
    // doesn't compare equal.
    const SystemError diskFailed = SystemError::posix(EIO);
    const SystemError diskFull = SystemError::posix(ENOSPC);
    const struct {
        const char* name;
        Operation operation;
        Role fails;
        OutcomeKind expected;
        SystemError cause;
    } rows[] = {
        {"hiding, the carrier", Operation::Hide, Role::Carrier, OutcomeKind::CantRead, diskFailed},
        {"hiding, the message", Operation::Hide, Role::Message, OutcomeKind::CantRead, diskFailed},
        {"hiding, the output", Operation::Hide, Role::Save, OutcomeKind::CantWrite, diskFull},
        {"recovering, the carrier", Operation::Recover, Role::Carrier, OutcomeKind::CantRead, diskFailed},
        {"recovering, the output", Operation::Recover, Role::Save, OutcomeKind::CantWrite, diskFull},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder for each row, since a recovery needs a carrier that already holds the
        // message and hiding needs one that doesn't.
        const RunFiles run(row.operation);
        ASSERT_TRUE(run.made);
        const std::string& carrier = run.carrier;
        const std::string& message = run.message;
        const std::string& save = run.save;
        SystemFileSystem system;
        FaultyFileSystem files(system);
        // Halfway through the message, at 30,000, is an offset that every file here reaches: the
        // message and the recovered output have 60,000 bytes, the carrier and the hidden output
        // 1,050,054.
        FS::InputFault read{kMessageSize / 2, -1};
        read.cause = row.cause;
        FS::OutputFault write{kMessageSize / 2, false, false};
        write.cause = row.cause;
        // Both faults are filled in, but just the one for the failing file is set, so the reason
        // in the outcome can have come from that file alone.
        if (row.fails == Role::Save) {
            files.setOutputFault(save, write);
        } else {
            files.setInputFault(row.fails == Role::Carrier ? carrier : message, read);
        }
        const Outcome outcome = row.operation == Operation::Hide ? hideFile(files, {carrier, message, save})
                                                                 : recoverFile(files, {carrier, save});
        EXPECT_EQ(outcome.kind, row.expected);
        // The kind alone would pass with the reason lost or overwritten by later clean-up; this
        // compares the system's code itself.
        EXPECT_EQ(outcome.cause, row.cause);
    }
}

// The gap between measuring and opening: the carrier passes the size check and is gone when it is
// to be opened.
TEST(Faults, CarrierThatVanishesAfterMeasuringCannotBeOpened) {
    test::ScratchDir dir;
    const std::string message = dir.file("m");
    test::writeFileBytes(message, Bytes{1});
    SystemFileSystem system;
    FaultyFileSystem files(system);
    // No such file is ever made. The wrapper answers 10,000 when asked for its size, enough room
    // for the one-byte message, so the run gets as far as opening it.
    files.setMeasuredSize(dir.file("gone.bmp"), 10000);
    EXPECT_EQ(outcomeText(hideFile(files, {dir.file("gone.bmp"), message, dir.file("o")})),
              "Can't open file " + dir.file("gone.bmp"));
    // Neither the output "o" nor a temporary file may be there, as the run ended before it had
    // anything to write.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"m"});
}

// --- Races ----------------------------------------------------------------------

// The files of a race, in one folder: the carrier, the message, the output's
// name and two other files a link may lead to.
struct RaceFiles {
    // First for the same reason as in RunFiles: the paths below are made from it.
    test::ScratchDir dir;
    std::string carrier = dir.file("carrier.bmp");
    std::string message = dir.file("message.bin");
    std::string save = dir.file("save.out");
    std::string a = dir.file("a");
    std::string b = dir.file("b");

    // Makes the link under a second name and renames it over the first. The rename replaces the
    // name in one step, so it leads to the old target or the new one and is never missing in
    // between. It works as well where the name doesn't exist yet.
    void relink(const std::string& name, const std::string& target) const {
        std::filesystem::create_symlink(target, name + ".new");
        std::filesystem::rename(name + ".new", name);
    }
    // Cuts the file in place instead of writing a new one, so a run that already has it open sees
    // the shorter length.
    void shorten(const std::string& name, std::int64_t length) const {
        std::filesystem::resize_file(std::filesystem::u8path(name), static_cast<std::uintmax_t>(length));
    }
    // The old bytes come first and unchanged, so what tells the grown file from the one that was
    // measured is its length: 60,006 instead of 60,000 for the message.
    void append(const std::string& name, const Bytes& bytes) const {
        Bytes grown = test::readFileBytes(name);
        grown.insert(grown.end(), bytes.begin(), bytes.end());
        test::writeFileBytes(name, grown);
    }
    // Writes bytes over the file's own at offset, its length kept, a tick
    // of the clock after it was opened: kernels that keep change times to
    // the tick would not tell a change within it.
    void overwrite(const std::string& name, std::int64_t offset, const Bytes& bytes) const {
        // Longer than a tick of 10 ms, which is what a kernel clock of 100 Hz has.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Open for reading and writing together, which keeps the contents; out on its own would
        // empty the file first. The stream closes at the end of the function, so the bytes are in
        // the file before the caller reports the move.
        std::fstream file(std::filesystem::u8path(name), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(offset);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// One row of the race table: how the folder starts out, what another program does to it during the
// run, and the outcome that must follow.
struct RaceCase {
    const char* name;
    Operation operation;
    // Goes into the request as it is. The same move can end differently by it: a name that appears
    // gives OutputExists under Never and OutputChanged under Allowed.
    Replace replace;
    // Adds to the usual files before the run starts, for instance a link under the output's name.
    // Many rows leave it empty, and then the output doesn't exist at first.
    std::function<void(const RaceFiles&)> layOut;
    // Sets the move through the file system's hooks; it calls moved() once made.
    std::function<void(FS&, const RaceFiles&, const std::function<void()>& moved)> race;
    OutcomeKind expected;
    Role concerns;
};

class Races : public testing::TestWithParam<RaceCase> {};

// The state to keep is the folder as the other program left it, not as it was before the run. So
// the snapshot is taken inside the hook, right after the move, and compared with the folder once
// the run has ended.
TEST_P(Races, AreReportedAndChangeNoOtherByte) {
    const RaceCase& row = GetParam();
    RaceFiles f;
    test::writeFileBytes(f.carrier, test::makeBmp({700, 500, 24}));
    test::writeFileBytes(f.message, test::patternBytes(kMessageSize));
    if (row.operation == Operation::Recover) {
        SystemFileSystem plain;
        ASSERT_EQ(hideFile(plain, {f.carrier, f.message, f.carrier}).kind, OutcomeKind::Done);
    }
    // Two different contents, so that a write through a link, to either target, shows in the
    // comparison.
    test::writeFileBytes(f.a, Bytes{'a'});
    test::writeFileBytes(f.b, Bytes{'b'});
    row.layOut(f);
    SystemFileSystem system;
    FS files(system);
    // Filled by the hook in the middle of the run and empty until then.
    fakes::FolderSnapshot moved;
    // Tells whether the hook was reached at all. Without it, a run that ended early would be
    // compared with an empty snapshot.
    bool raced = false;
    // The folder as the other program left it: without the output's own
    // temporary file, which a file system without unnamed files shows while
    // the work is under way, and which must be gone by the end.
    row.race(files, f, [&] {
        moved = fakes::snapshotOf(f.dir.path());
        for (auto entry = moved.begin(); entry != moved.end();) {
            // rfind with position 0 looks for the prefix at the start of the name and nowhere
            // else.
            const bool temporary = entry->first.rfind(".save.out.velmic-", 0) == 0;
            // Erasing gives back the entry that follows, and a kept entry is stepped over by hand,
            // which is why the loop's head advances nothing.
            entry = temporary ? moved.erase(entry) : std::next(entry);
        }
        raced = true;
    });

    const Outcome outcome = row.operation == Operation::Hide
                                ? hideFile(files, {f.carrier, f.message, f.save, false, row.replace})
                                : recoverFile(files, {f.carrier, f.save, false, false, row.replace});

    // Stops the test here, because the comparison at the end means nothing without the snapshot.
    ASSERT_TRUE(raced);
    EXPECT_EQ(outcome.kind, row.expected);
    const std::string& concerned = row.concerns == Role::Carrier   ? f.carrier
                                   : row.concerns == Role::Message ? f.message
                                                                   : f.save;
    EXPECT_EQ(outcome.file, concerned);
    // The text must be the one made from the kind and the file alone, so a race is reported
    // without any further detail in its message.
    EXPECT_EQ(outcomeText(outcome), outcomeText(Outcome::of(row.expected, concerned)));
    // Compares in both senses: their change must still be there, and nothing of the run, such as a
    // temporary file or a write to a link's target, may have been added.
    EXPECT_EQ(fakes::changedEntries(moved, fakes::snapshotOf(f.dir.path())), std::vector<std::string>{});
}

// The output's name, or an input, changes once the work is under way.
void beforeCommit(FS& files, const std::string& save, std::function<void()> move) {
    // Sets nothing but the hook. The output itself works without a fault, and the move happens
    // when the work is done and the name is about to be taken.
    FS::OutputFault fault;
    fault.beforeCommit = std::move(move);
    files.setOutputFault(save, fault);
}
// Lets the reading itself trigger the move: offset 0 means as reading starts, after the file was
// measured and opened, and a larger offset means that the bytes before it have been read.
void whenReadTo(FS& files, const std::string& input, std::int64_t offset, std::function<void()> move) {
    FS::InputFault fault;
    fault.move = std::move(move);
    fault.moveAt = offset;
    files.setInputFault(input, fault);
}

// Six bytes that stand for the other program's work: added to an input, written over part of one,
// or found under the output's name.
const Bytes kTheirs{'t', 'h', 'e', 'i', 'r', 's'};
using Moved = std::function<void()>;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Races, testing::Values(
    RaceCase{"hideNameAppears", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // moved is captured by value, since the function object made for the call to
                 // race() is gone when that call returns, long before the hook runs. The files can
                 // be captured by reference, as they live in the test's body until its end.
                 beforeCommit(fs, f.save, [&f, moved] { test::writeFileBytes(f.save, kTheirs); moved(); }); },
             OutcomeKind::OutputExists, Role::Save},
    RaceCase{"recoverNameAppears", Operation::Recover, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 beforeCommit(fs, f.save, [&f, moved] { test::writeFileBytes(f.save, kTheirs); moved(); }); },
             OutcomeKind::OutputExists, Role::Save},
    RaceCase{"hideNameAppearsWhereReplacingIsAllowed", Operation::Hide, Replace::Allowed, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // Leave to replace covers what was under the name when the run began. Here that
                 // was nothing, so a file that turns up later is kept and the run reports the
                 // change.
                 beforeCommit(fs, f.save, [&f, moved] { test::writeFileBytes(f.save, kTheirs); moved(); }); },
             OutcomeKind::OutputChanged, Role::Save},
    RaceCase{"hideMessageGrows", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 whenReadTo(fs, f.message, 0, [&f, moved] { f.append(f.message, kTheirs); moved(); }); },
             OutcomeKind::CantRead, Role::Message},
    RaceCase{"hideMessageShrinks", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // From 60,000 bytes to 30,000, after the size was taken and before the first byte
                 // is read.
                 whenReadTo(fs, f.message, 0, [&f, moved] { f.shorten(f.message, kMessageSize / 2); moved(); }); },
             OutcomeKind::CantRead, Role::Message},
    RaceCase{"hideCarrierGrows", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // The added bytes lie behind the whole carrier, at 1,050,054, so a run that
                 // stopped at the measured size without looking further would miss them.
                 whenReadTo(fs, f.carrier, 0, [&f, moved] { f.append(f.carrier, kTheirs); moved(); }); },
             OutcomeKind::CantRead, Role::Carrier},
    RaceCase{"hideCarrierShrinks", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // Ten bytes of tail are left, so the whole payload can still be read and the loss
                 // comes to light only while the tail is copied.
                 whenReadTo(fs, f.carrier, 0, [&f, moved] { f.shorten(f.carrier, kPayloadEnd + 10); moved(); }); },
             OutcomeKind::CantRead, Role::Carrier},
    RaceCase{"recoverCarrierShrinks", Operation::Recover, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // Waits until the header has been read, then cuts the carrier in the middle of
                 // the payload, so the message starts well and can't be completed.
                 whenReadTo(fs, f.carrier, CarrierHeaderSize, [&f, moved] { f.shorten(f.carrier, kPayloadEnd / 2); moved(); }); },
             OutcomeKind::CantRead, Role::Carrier}
), [](const testing::TestParamInfo<RaceCase>& row) { return std::string(row.param.name); });
// clang-format on

// Links: Windows lets only privileged processes make them. Bytes written
// over in place leave a carrier's length as it was, and only its change
// time tells, which Windows' files do not give here.
#ifndef _WIN32
// clang-format off
INSTANTIATE_TEST_SUITE_P(InPlace, Races, testing::Values(
    RaceCase{"hideCarrierWrittenOverInItsTail", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // The six bytes land in the tail, ten bytes behind the payload, while the payload
                 // is still being read. Every read succeeds and the length is the same, hence
                 // ChangedWhileRead and not CantRead.
                 whenReadTo(fs, f.carrier, CarrierHeaderSize, [&f, moved] { f.overwrite(f.carrier, kPayloadEnd + 10, kTheirs); moved(); }); },
             OutcomeKind::ChangedWhileRead, Role::Carrier},
    RaceCase{"hideCarrierWrittenOverInItsHeader", Operation::Hide, Replace::Allowed, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // Bytes 20 to 25 were read long before, as the move waits for half the payload.
                 // No later read meets them, so the output would mix an old header with a carrier
                 // that has a new one.
                 whenReadTo(fs, f.carrier, kPayloadEnd / 2, [&f, moved] { f.overwrite(f.carrier, 20, kTheirs); moved(); }); },
             OutcomeKind::ChangedWhileRead, Role::Carrier}
), [](const testing::TestParamInfo<RaceCase>& row) { return std::string(row.param.name); });
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Links, Races, testing::Values(
    RaceCase{"hideLinkAppears", Operation::Hide, Replace::Never, [](const RaceFiles&) {},
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // A link counts as a name that exists, whatever it leads to: it must stay, and
                 // the file "a" behind it must keep its byte.
                 beforeCommit(fs, f.save, [&f, moved] { f.relink(f.save, f.a); moved(); }); },
             OutcomeKind::OutputExists, Role::Save},
    RaceCase{"hideLinkSwapped", Operation::Hide, Replace::Allowed,
             [](const RaceFiles& f) { std::filesystem::create_symlink(f.a, f.save); },
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // The name leads to "a" at the start and to "b" at the end. Writing to either
                 // would be wrong, one being no longer meant and the other never agreed to, so
                 // both must keep their bytes.
                 beforeCommit(fs, f.save, [&f, moved] { f.relink(f.save, f.b); moved(); }); },
             OutcomeKind::OutputChanged, Role::Save},
    RaceCase{"recoverLinkSwapped", Operation::Recover, Replace::Allowed,
             [](const RaceFiles& f) { std::filesystem::create_symlink(f.a, f.save); },
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 beforeCommit(fs, f.save, [&f, moved] { f.relink(f.save, f.b); moved(); }); },
             OutcomeKind::OutputChanged, Role::Save},
    RaceCase{"recoverLinkedFileReplaced", Operation::Recover, Replace::Allowed,
             [](const RaceFiles& f) { std::filesystem::create_symlink(f.a, f.save); },
             [](FS& fs, const RaceFiles& f, const Moved& moved) {
                 // Here the link stays as it was and still leads to the path "a", but another file
                 // now stands there. Comparing the link's target by name would find no difference.
                 beforeCommit(fs, f.save, [&f, moved] {
                     // Written before the rename, so the new "a" appears complete and in one step;
                     // "b" is gone by the time the snapshot is taken.
                     test::writeFileBytes(f.b, kTheirs);
                     std::filesystem::rename(f.b, f.a);
                     moved(); }); },
             OutcomeKind::OutputChanged, Role::Save}
), [](const testing::TestParamInfo<RaceCase>& row) { return std::string(row.param.name); });
// clang-format on
#endif

// A file whose size reads as 0 but holds bytes, as the kernel's own files
// do: hiding it would hide nothing and report success.
TEST(Faults, MessageWhoseSizeIsNotWhatItHoldsIsNotHidden) {
    // Looks at the bytes and not at the size, which reads as 0 for this file even where it has
    // text. Systems without it skip the test.
    if (test::readFileBytes("/proc/cpuinfo").empty()) GTEST_SKIP() << "no /proc/cpuinfo here";
    test::ScratchDir dir;
    const std::string carrier = dir.file("carrier.bmp");
    test::writeFileBytes(carrier, test::makeBmp({700, 500, 24}));
    SystemFileSystem files;
    // The two orders take the size at different moments, before opening and after, and the wrong
    // size has to be noticed in both.
    for (const HideCheckOrder order : {HideCheckOrder::MeasureThenOpen, HideCheckOrder::OpenThenMeasure}) {
        HideRequest request{carrier, "/proc/cpuinfo", dir.file("out.bmp")};
        request.checkOrder = order;
        // Trusting the size would hide an empty message and call it done; the run has to find the
        // bytes beyond it and name the message as unreadable.
        EXPECT_EQ(outcomeText(hideFile(files, request)), "Can't read file /proc/cpuinfo");
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"carrier.bmp"});
    }
}

}  // namespace
}  // namespace velmic
