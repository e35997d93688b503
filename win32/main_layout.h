// The main window's design in logical pixels (96 to the inch), and its
// scaling to the monitor's pixels: positions, sizes and the font height
// are multiplied by the window's DPI / 96, so that at 125 to 200 percent
// the window is drawn sharp and proportionally larger.
#pragma once

#include <windows.h>

namespace velmic::layout {

// Logical pixels per inch: the design's.
inline constexpr int kDesignDpi = 96;

struct DesignRect {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int kClientWidth = 547;
inline constexpr int kClientHeight = 343;

inline constexpr DesignRect kPanel1{0, 0, 547, 2};
inline constexpr DesignRect kBitBtnCarrier{4, 8, 80, 25};
inline constexpr DesignRect kBitBtnMessage{90, 8, 80, 25};
inline constexpr DesignRect kBitBtnRun{181, 8, 80, 25};
inline constexpr DesignRect kBitBtnClose{464, 8, 68, 25};
inline constexpr DesignRect kPanel2{0, 40, 547, 2};
inline constexpr DesignRect kImage1{9, 56, 257, 257};
inline constexpr DesignRect kImage3{144, 56, 257, 257};
inline constexpr DesignRect kImage2{279, 56, 257, 257};
inline constexpr DesignRect kStatusBar1{0, 325, 547, 18};
// The status panels' widths; the last runs to the right edge.
inline constexpr int kCarrierPanelWidth = 250;
inline constexpr int kProcessPanelWidth = 100;

// "MS Sans Serif", 11 pixels from the top of its capitals to the bottom of
// its descenders.
inline constexpr wchar_t kFontFace[] = L"MS Sans Serif";
inline constexpr int kFontHeight = -11;

// The close glyph's side, and the room between a glyph and its caption.
inline constexpr int kGlyphSide = 16;
inline constexpr int kGlyphSpacing = 4;

int scaled(int logical, UINT dpi);
RECT scaledRect(const DesignRect& design, UINT dpi);
// The window's font at dpi; the caller deletes it.
HFONT createFormFont(UINT dpi);

}  // namespace velmic::layout
