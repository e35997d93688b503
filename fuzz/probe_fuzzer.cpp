// The probe over any bytes: it classifies exactly as the header says, however
// the reads come in pieces, and reports a read error exactly when one struck.
#include <cstddef>
#include <cstdint>

#include "carrier_oracle.h"
#include "fuzz_check.h"
#include "memory_file_system.h"
#include "velmic/carrier_probe.h"

using namespace velmic;
using namespace velmic::fuzz;

namespace {

const std::string kCarrier = "carrier.bmp";

void checkProbe(const Bytes& file, MemoryFileSystem::InputFault fault) {
    MemoryFileSystem files;
    files.put(kCarrier, file);
    files.setInputFault(kCarrier, fault);
    const CarrierFileProbe probed = probeCarrierFile(files, kCarrier);

    if (files.faultStruck()) {
        require(probed.outcome.kind == OutcomeKind::CantRead && probed.outcome.file == kCarrier,
                "a read error while probing is reported as one");
        return;
    }
    require(probed.outcome.kind == OutcomeKind::Done, "a readable file probes");
    require(probed.size == static_cast<std::int64_t>(file.size()), "the probe gives the file's exact size");
    require(probed.probe.IsBitmap == hasBitmapSignature(file), "only 'BM' at the start makes a bitmap");
    if (!probed.probe.IsBitmap) return;
    require(probed.probe.HiddenLength == fieldAt(file, 6), "hidden length read from offsets 6..9");
    require(probed.probe.Width == fieldAt(file, 18), "width read from offsets 18..21");
    require(probed.probe.Height == fieldAt(file, 22), "height read from offsets 22..25");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, data + size);
    checkProbe(file, {});
    checkProbe(file, {-1, -1, 1});
    checkProbe(file, {-1, -1, 1 + size % 7});
    // A read error somewhere in the probed header, or just past a short file.
    checkProbe(file, {static_cast<std::int64_t>(size % 27), -1, 0});
    return 0;
}
