// Hiding any message in any carrier, then recovering it: a successful hide
// writes exactly the carrier with the length and the message's bits laid in,
// and recovering from it gives the message back byte for byte. Faults struck
// while hiding (a read error, a file that shrank, a write error, a failed
// commit) are reported as such and leave no output and an earlier file of
// the output's name untouched.
//
// Input: one option byte, a 16-bit fault offset, a 16-bit message length,
// the message, then the carrier.
#include <cstddef>
#include <cstdint>

#include "carrier_oracle.h"
#include "codec/engine.h"
#include "faulty_file_system.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "memory_file_system.h"

using namespace velmic;
using namespace velmic::fakes;
using namespace velmic::fuzz;

namespace {

const std::string kCarrier = "carrier.bmp";
const std::string kMessage = "message.bin";
const std::string kSave = "hidden.bmp";
const std::string kRecovered = "recovered.bin";
const Bytes kPreviousSave{'o', 'l', 'd'};

enum class Fault { None, CarrierReadFails, CarrierShrinks, MessageReadFails, MessageShrinks, WriteFails, CommitFails };

struct Options {
    bool requireBitmap;
    bool growCarrierToFit;  // so that most inputs get past the capacity test
    bool saveOverCarrier;   // the output replaces the carrier itself
    Fault fault;
};

Options optionsFrom(std::uint8_t bits) {
    constexpr Fault kFaults[] = {Fault::None,
                                 Fault::None,
                                 Fault::CarrierReadFails,
                                 Fault::CarrierShrinks,
                                 Fault::MessageReadFails,
                                 Fault::MessageShrinks,
                                 Fault::WriteFails,
                                 Fault::CommitFails};
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, kFaults[(bits >> 3) & 7]};
}

void injectFault(FaultyFileSystem& files, Fault fault, std::int64_t offset, const std::string& save) {
    switch (fault) {
    case Fault::None: break;
    case Fault::CarrierReadFails: files.setInputFault(kCarrier, {offset, -1, 0}); break;
    case Fault::CarrierShrinks: files.setInputFault(kCarrier, {-1, offset, 0}); break;
    case Fault::MessageReadFails: files.setInputFault(kMessage, {offset, -1, 0}); break;
    case Fault::MessageShrinks: files.setInputFault(kMessage, {-1, offset, 0}); break;
    case Fault::WriteFails: files.setOutputFault(save, {offset, false}); break;
    case Fault::CommitFails: files.setOutputFault(save, {-1, true}); break;
    }
}

// The outcome hiding owes when the fault, if any, did not strike.
Outcome expectedOutcome(const Bytes& carrier, const Bytes& message, const Options& options) {
    if (carrier.size() < kPayloadStart + 8 * message.size()) {
        return Outcome::tooLarge(kMessage, kCarrier, static_cast<std::int64_t>(message.size()),
                                 capacityOf(static_cast<std::int64_t>(carrier.size())));
    }
    if (options.requireBitmap && !hasBitmapSignature(carrier)) return Outcome::of(OutcomeKind::NotBitmap, kCarrier);
    return Outcome::done();
}

Outcome struckOutcome(Fault fault, const std::string& save) {
    switch (fault) {
    case Fault::CarrierReadFails:
    case Fault::CarrierShrinks: return Outcome::of(OutcomeKind::CantRead, kCarrier);
    case Fault::MessageReadFails:
    case Fault::MessageShrinks: return Outcome::of(OutcomeKind::CantRead, kMessage);
    case Fault::WriteFails:
    case Fault::CommitFails: return Outcome::of(OutcomeKind::CantWrite, save);
    case Fault::None: break;
    }
    fail("a fault struck that was never set");
}

void checkRecoveredAgain(const Bytes& hidden, const Bytes& message) {
    MemoryFileSystem files;
    files.put(kCarrier, hidden);
    const Outcome outcome = recoverFile(files, {kCarrier, kRecovered, false, false});
    const OutcomeKind expected = message.empty() ? OutcomeKind::NothingHidden : OutcomeKind::Done;
    require(outcome.kind == expected, "a carrier just written recovers");
    require(*files.find(kRecovered) == message, "recovery gives back exactly the hidden message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Options options = optionsFrom(input.takeByte());
    const std::uint32_t faultOffset = input.takeUint16();
    const Bytes message = input.takeBytes(input.takeUint16());
    Bytes carrier = input.takeRest();
    if (options.growCarrierToFit) carrier = grownToFit(std::move(carrier), message.size());

    const std::string save = options.saveOverCarrier ? kCarrier : kSave;
    MemoryFileSystem memory;
    memory.put(kCarrier, carrier);
    memory.put(kMessage, message);
    if (!options.saveOverCarrier) memory.put(kSave, kPreviousSave);
    const Bytes previous = *memory.find(save);
    FaultyFileSystem files(memory);
    injectFault(files, options.fault, faultOffset, save);

    const Outcome outcome = hideFile(files, {kCarrier, kMessage, save, options.requireBitmap});

    const Outcome expected =
        files.faultStruck() ? struckOutcome(options.fault, save) : expectedOutcome(carrier, message, options);
    require(outcome.kind == expected.kind, "hiding ends with the outcome its files call for");
    require(outcome.file == expected.file && outcome.otherFile == expected.otherFile,
            "the outcome names the files it concerns");
    require(outcomeText(outcome).empty() == outcome.succeeded(), "every failure has words for the user");
    require(*memory.find(kMessage) == message, "hiding never changes the message");
    require(memory.names().size() == (options.saveOverCarrier ? 2u : 3u), "hiding leaves no other file behind");
    if (!outcome.succeeded()) {
        require(*memory.find(save) == previous, "a failed hide leaves the output's name untouched");
        return 0;
    }
    const Bytes& hidden = *memory.find(save);
    require(hidden == expectedHidden(carrier, message),
            "the result is the carrier with only the length and the payload parities changed");
    checkRecoveredAgain(hidden, message);
    return 0;
}
