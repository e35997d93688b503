// The faces the program's windows were designed with, and what stands in
// for them where they are not installed.
#pragma once

#include <QFont>

namespace velmic {

// The windows' own font: "MS Sans Serif", 11 pixels high.
QFont formFont();
// The bold "Times New Roman" of the About and Help labels.
QFont labelFont(int pixelHeight);

// Makes any other font that names a design face fall back the same way as
// formFont and labelFont do, for the whole program.
void installFontFallbacks();

}  // namespace velmic
