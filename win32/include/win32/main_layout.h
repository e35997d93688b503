// The main window's scaling to the monitor's pixels: the design's
// positions, sizes and font height (window_core/main_window_design.h, at 96
// dots per inch) are multiplied by the window's DPI / 96, so that at 125 to
// 200 percent the window is drawn sharp and proportionally larger.
#pragma once

#include <windows.h>

#include "windows/window_design.h"

namespace velmic::layout {

// Logical pixels per inch: the design's.
inline constexpr int kDesignDpi = 96;

// The close glyph's side, and the room between a glyph and its caption.
inline constexpr int kGlyphSide = 16;
inline constexpr int kGlyphSpacing = 4;

int scaled(int logical, UINT dpi);
RECT scaledRect(const design::Rect& design, UINT dpi);
// The design's font at dpi; the caller deletes it.
HFONT createFont(const design::Font& font, UINT dpi);

}  // namespace velmic::layout
