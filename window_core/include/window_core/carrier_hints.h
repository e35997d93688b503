// The hints the window gives beside its status panels' texts, in their
// tooltips: what a carrier can hold, what hiding will do to its picture,
// whether the message fits, and what a cryptic carrier holds. Texts and
// file names are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codec/carrier_probe.h"
#include "files/file_io.h"
#include "filetype/file_type.h"

namespace velmic {

struct PanelHint {
    std::string toolTip;
    // The panel is marked: a warning for the carrier, an error for the message.
    bool marked = false;
};

// Panel 0: the capacity and, for a clean carrier that hiding will visibly
// change, why; marked then.
PanelHint carrierHint(const CarrierReport& report);

// Panel 2 for a clean carrier of carrierSize bytes once a message of
// messageSize bytes is chosen: whether it fits; marked when it does not.
// chosenBefore: the message was chosen before this carrier. Nothing for a
// message that could not be measured.
PanelHint messageFitHint(std::int64_t carrierSize, std::int64_t messageSize, bool chosenBefore);

// Panel 2 for a cryptic carrier: the hidden file's type, recognised when
// its length is plausible.
std::string hiddenFileHint(const CarrierReport& report, const std::optional<FileType>& hiddenType);

// The name proposed for the file a cryptic carrier holds: the carrier's
// base name with the hidden file's extension, in the carrier's folder.
// Empty when that would name the carrier itself (a bitmap hidden in a
// bitmap), which saving there would replace.
std::string recoveredFilePath(const std::string& carrierName, const std::optional<FileType>& hiddenType);

// The proposal as the save dialog offers it, looked at as it opens: a
// proposal is taken with one key, so a name that something already has
// gives way to "holiday-2.pdf" and so on. Empty when path is, or nothing is free.
std::string unusedPath(const std::string& path, FileSystem& files);

}  // namespace velmic
