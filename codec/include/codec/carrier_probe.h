// Classifying a file as a carrier: is it a bitmap, and does it hold a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/carrier_assessment.h"
#include "codec/outcome.h"
#include "files/file_io.h"

namespace velmic {

struct CarrierProbe {
    bool IsBitmap = false;
    std::int32_t HiddenLength = 0;  // meaningful only when IsBitmap
    // As the picture describes them: 16-bit in a core (OS/2 1.x) header,
    // signed 32-bit in every other.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Reads the header fields from the input's current position (its start);
// bytes past the end count as 0xFF. Sets readFailed when the input reports
// an error. Does not close the input.
CarrierProbe ProbeCarrier(InputFile& input, bool* readFailed = nullptr);

// What a bitmap's header tells about it as a carrier.
struct CarrierReport {
    CarrierProbe probe;         // IsBitmap is always true here
    std::int64_t size = 0;      // length of the opened file
    std::int64_t capacity = 0;  // the largest message it takes
    // Whether the hidden length can be real: a clean carrier's always is.
    bool plausible = true;
    // What hiding will do to the picture.
    CarrierAssessment assessment;
    // The first bytes of the hidden message, when they were asked for and
    // the carrier is cryptic with a plausible length; empty otherwise.
    std::vector<std::uint8_t> messageStart;

    bool cryptic() const { return probe.HiddenLength != 0; }
    // "clean" or "cryptic".
    std::string state() const { return carrierStateName(probe.HiddenLength); }
};

// A named file probed: either the refusal (CantOpen, CantRead, NotBitmap)
// or, when the outcome succeeded, the complete report.
struct CarrierFileProbe {
    Outcome outcome;
    CarrierReport report;
};

// Reads only the headers, and with messageStartBytes > 0 also recovers up to
// that many leading bytes of a plausible hidden message (8 carrier bytes
// each, behind the 454 that carry none) into report.messageStart.
CarrierFileProbe probeCarrierFile(FileSystem& files, const std::string& name, std::size_t messageStartBytes = 0);

}  // namespace velmic
