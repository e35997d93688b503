#pragma once

namespace velmic {

// Maps the window's design faces ("MS Sans Serif", "Times New Roman") to
// the platform's sans and serif faces where they are not installed.
void installFontFallbacks();

}  // namespace velmic
