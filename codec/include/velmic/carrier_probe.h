// Classifying a file as a carrier: is it a bitmap, and does it hold a message.
#pragma once

#include <cstdint>
#include <string>

#include "velmic/file_io.h"
#include "velmic/outcome.h"

namespace velmic {

struct CarrierProbe {
    bool IsBitmap = false;
    std::int32_t HiddenLength = 0;  // meaningful only when IsBitmap
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Reads the header fields from the input's current position (its start);
// bytes past the end count as 0xFF. Sets readFailed when the input reports
// an error. Does not close the input.
CarrierProbe ProbeCarrier(InputFile& input, bool* readFailed = nullptr);

// A named file probed: the outcome is Done, CantOpen or CantRead.
struct CarrierFileProbe {
    Outcome outcome;
    CarrierProbe probe;
    std::int64_t size = -1;  // length of the opened file
};

CarrierFileProbe probeCarrierFile(FileSystem& files, const std::string& name);

}  // namespace velmic
