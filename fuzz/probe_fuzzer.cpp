// The probe over any bytes: it classifies exactly as the header says, however
// the reads come in pieces, and reports a read error exactly when one struck.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "carrier_oracle.h"
#include "codec/carrier_probe.h"
#include "faulty_file_system.h"
#include "fuzz_check.h"
#include "memory_file_system.h"

using namespace velmic;
using namespace velmic::fakes;
using namespace velmic::fuzz;

namespace {

// The same name keys the stored file and its fault, and is the name a failed probe must report
// back.
const std::string kCarrier = "carrier.bmp";

// What hiding will do counts only bytes hiding can reach, and has words
// exactly when it shows.
void checkAssessment(const Bytes& file, const CarrierReport& report) {
    const CarrierAssessment& assessment = report.assessment;
    require(assessment.visibleChange() == !visibleChangeText(assessment).empty(),
            "a visible change is told with its reason, and only then");
    // Without readable headers there is no pixel layout to hold the other fields against, so they
    // go unchecked.
    if (!assessment.headersReadable) {
        require(assessment.visibleChange(), "headers that cannot be read count as a visible change");
        return;
    }
    // fieldAt gives a signed value; going through uint32 keeps a large offset positive, so four
    // 0xFF bytes mean 4294967295 and not -1.
    const std::int64_t pixelOffset = static_cast<std::uint32_t>(fieldAt(file, 10));
    require(assessment.pixelOffset == pixelOffset, "pixel data offset read from offsets 10..13");
    // Each carrier byte from offset 454 on holds one message bit in its parity, so this counts
    // bits and bytes alike.
    const std::int64_t reachable = 8 * report.capacity;
    // Pixels at 1078 leave 624 bits before them if the capacity reaches that far; pixels at 54
    // give -400, clamped to 0.
    require(assessment.bitsBeforePixels == std::clamp<std::int64_t>(pixelOffset - 454, 0, reachable),
            "message bits before the pixels: from offset 454 to the pixel data, as far as hiding can reach");
    require(assessment.bitsAfterPixels >= 0 && assessment.bitsBeforePixels + assessment.bitsAfterPixels <= reachable,
            "message bits before and after the pixel data are apart, and as many as hiding can reach at most");
    require(
        assessment.bitsAfterPixelsInProfile >= 0 && assessment.bitsAfterPixelsInProfile <= assessment.bitsAfterPixels,
        "message bits in a colour profile after the pixels are among those after the pixels");
    // With a capacity of 100 the last reachable byte is 454 + 800 - 1 = 1253, so the pixels must
    // end at or before it.
    if (assessment.bitsAfterPixels > 0)
        require(assessment.pixelEnd >= pixelOffset && assessment.pixelEnd < 454 + reachable,
                "bits land after the pixel data only when hiding reaches past its end");
}

void checkProbe(const Bytes& file, FaultyFileSystem::InputFault fault, std::size_t messageStartBytes = 0) {
    MemoryFileSystem memory;
    memory.put(kCarrier, file);
    FaultyFileSystem files(memory);
    files.setInputFault(kCarrier, fault);
    const CarrierFileProbe probed = probeCarrierFile(files, kCarrier, messageStartBytes);

    // Asks whether the fault struck, not whether one was set: a fault placed beyond what the probe
    // reads changes nothing, and the ordinary checks below then apply.
    if (files.faultStruck()) {
        require(probed.outcome.kind == OutcomeKind::CantRead && probed.outcome.file == kCarrier,
                "a read error while probing is reported as one");
        return;
    }
    if (!hasBitmapSignature(file)) {
        require(probed.outcome.kind == OutcomeKind::NotBitmap && probed.outcome.file == kCarrier,
                "only 'BM' at the start makes a bitmap");
        return;
    }
    require(probed.outcome.kind == OutcomeKind::Done, "a readable bitmap probes");
    const CarrierReport& report = probed.report;
    require(report.size == static_cast<std::int64_t>(file.size()), "the probe gives the file's exact size");
    require(report.probe.IsBitmap, "a bitmap's report says so");
    // A file of just 'BM' still probes as Done: its missing length bytes count as 0xFF, giving -1,
    // which is then not plausible.
    require(report.probe.HiddenLength == fieldAt(file, 6), "hidden length read from offsets 6..9");
    // Core headers hold 16-bit unsigned sizes, the others 32-bit signed ones, so a height may be
    // negative only in the latter.
    if (fieldAt(file, 14) == 12) {
        require(report.probe.Width == halfFieldAt(file, 18), "a core header's width read from offsets 18..19");
        require(report.probe.Height == halfFieldAt(file, 20), "a core header's height read from offsets 20..21");
    } else {
        require(report.probe.Width == fieldAt(file, 18), "width read from offsets 18..21");
        require(report.probe.Height == fieldAt(file, 22), "height read from offsets 22..25");
    }
    // Must come before checkAssessment, which builds its bounds on report.capacity.
    require(report.capacity == capacityOf(report.size), "capacity from the file's size");
    const std::int32_t hidden = report.probe.HiddenLength;
    require(report.plausible == (hidden >= 0 && hidden <= report.capacity), "plausible when the carrier can hold it");
    checkAssessment(file, report);
    if (messageStartBytes == 0 || hidden == 0 || !report.plausible) {
        require(report.messageStart.empty(), "message bytes only when asked for and plausibly there");
        return;
    }
    // The cast is sound because hidden is above 0 here. Asking for 4096 bytes of a 10-byte message
    // expects 10.
    const auto expectedSize = std::min(messageStartBytes, static_cast<std::size_t>(hidden));
    require(report.messageStart == expectedRecovered(file, expectedSize),
            "the message's first bytes are the parities behind offset 454");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, data + size);
    checkProbe(file, {});
    // -1 turns off the read error and the early end, leaving only the limit of one byte per read.
    checkProbe(file, {-1, -1, 1});
    checkProbe(file, {-1, -1, 1 + size % 7});
    // A read error somewhere in the probed header, or just past a short file.
    checkProbe(file, {static_cast<std::int64_t>(size % 27), -1, 0});
    // The message's first bytes, whole or cut short, read in pieces or ending early.
    const std::size_t messageStart = 1 + size % 13;
    checkProbe(file, {}, messageStart);
    checkProbe(file, {-1, -1, 1 + size % 5}, 4096);
    // Halfway through the payload: 1454 bytes give 954. Up to 454 bytes the early end lies at or
    // past the real one and cuts nothing off.
    const std::size_t midPayload = 454 + (size > 454 ? (size - 454) / 2 : 0);
    checkProbe(file, {-1, static_cast<std::int64_t>(midPayload), 0}, 4096);
    return 0;
}
