// The faces the program's windows were designed with, and what stands in
// for them where they are not installed.
#pragma once

#include <QFont>

#include "windows/window_design.h"

namespace velmic {

// A design's font: its face where it is installed, otherwise one with the
// same letter widths, otherwise the platform's face of the same kind.
QFont fontOf(const design::Font& font);

// Makes any other font that names a design face fall back the same way as
// fontOf does, for the whole program.
void installFontFallbacks();

}  // namespace velmic
