/*
 * Turns the design's logical pixels into the monitor's, rounding to the nearest whole pixel.
 */
#include "win32/main_layout.h"

namespace velmic::layout {

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), kDesignDpi); }

// Width is scaled apart from left: at 120 DPI, left 4 and width 80 become 5 and 100, so right is
// 105.
RECT scaledRect(const DesignRect& design, UINT dpi) {
    const int left = scaled(design.left, dpi);
    const int top = scaled(design.top, dpi);
    return {left, top, left + scaled(design.width, dpi), top + scaled(design.height, dpi)};
}

HFONT createFormFont(UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = scaled(kFontHeight, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, kFontFace, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace velmic::layout
