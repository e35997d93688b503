// Recovery from any carrier bytes: it recovers exactly what the parities
// say, refuses a length the carrier cannot hold (before allocating anything
// for it), reports a read error as one, and leaves the output untouched
// whenever it does not succeed.
#include <cstddef>
#include <cstdint>

#include "carrier_oracle.h"
#include "codec/engine.h"
#include "faulty_file_system.h"
#include "fuzz_check.h"
#include "memory_file_system.h"

using namespace velmic;
using namespace velmic::fakes;
using namespace velmic::fuzz;

namespace {

const std::string kCarrier = "carrier.bmp";
const std::string kSave = "recovered.bin";
const Bytes kPreviousSave{'o', 'l', 'd'};

struct Run {
    bool requireBitmap;
    bool requireMessage;
    FaultyFileSystem::InputFault fault;
};

// The outcome recovery owes for this carrier when nothing goes wrong.
Outcome expectedOutcome(const Bytes& carrier, const Run& run) {
    if (run.requireBitmap && !hasBitmapSignature(carrier)) return Outcome::of(OutcomeKind::NotBitmap, kCarrier);
    const std::int32_t length = fieldAt(carrier, kLengthOffset);
    if (length == 0)
        return run.requireMessage ? Outcome::of(OutcomeKind::NoMessage, kCarrier)
                                  : Outcome{OutcomeKind::NothingHidden, {}, {}, 0, 0};
    const std::int64_t capacity = capacityOf(static_cast<std::int64_t>(carrier.size()));
    if (length < 0 || length > capacity) return Outcome::damaged(kCarrier, length, capacity);
    return Outcome::done();
}

void checkRecovery(const Bytes& carrier, const Run& run) {
    MemoryFileSystem memory;
    memory.put(kCarrier, carrier);
    memory.put(kSave, kPreviousSave);
    FaultyFileSystem files(memory);
    files.setInputFault(kCarrier, run.fault);
    const Outcome outcome = recoverFile(files, {kCarrier, kSave, run.requireBitmap, run.requireMessage});

    const Outcome expected =
        files.faultStruck() ? Outcome::of(OutcomeKind::CantRead, kCarrier) : expectedOutcome(carrier, run);
    require(outcome.kind == expected.kind, "recovery ends with the outcome the carrier calls for");
    require(outcome.file == expected.file, "the outcome names the file it concerns");
    require(outcome.claimedLength == expected.claimedLength && outcome.capacity == expected.capacity,
            "a damaged carrier is told with its claim and its capacity");
    require(outcomeText(outcome).empty() == outcome.succeeded(), "every failure has words for the user");
    require(*memory.find(kCarrier) == carrier, "recovery never changes the carrier");
    require(memory.names().size() == 2, "recovery leaves no other file behind");

    const Bytes& saved = *memory.find(kSave);
    if (!outcome.succeeded()) {
        require(saved == kPreviousSave, "a failed recovery leaves the output untouched");
        return;
    }
    const auto length = static_cast<std::size_t>(fieldAt(carrier, kLengthOffset));
    require(saved == expectedRecovered(carrier, length), "the recovered bytes are the carrier's parities");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes carrier(data, data + size);
    // Each run costs the engine's full-size blocks, so two runs cover reads in
    // small pieces, both refusals and a read error in the header or payload.
    checkRecovery(carrier, {false, false, {-1, -1, 1 + size % 13}});
    checkRecovery(carrier, {true, true, {static_cast<std::int64_t>(size - size / 4), -1, 0}});
    return 0;
}
