// "reveal -O": the recovered file named after its carrier and its own type.
#pragma once

#include <string>

#include "files/file_io.h"

namespace velmic::cli {

struct OutputByType {
    std::string name;     // in the current folder
    std::string refusal;  // the words when no name can be given; empty otherwise
};

// The carrier's base name with the extension of the hidden file's type, as
// recognised from its first bytes, in the current folder: "holiday.pdf" for
// "pictures/holiday.bmp". Without a known type, or for a carrier that holds
// no plausible message, the bare base name; recovering then says what is
// wrong. A name that is the carrier itself is refused.
OutputByType outputNameByType(FileSystem& files, const std::string& carrierName);

}  // namespace velmic::cli
