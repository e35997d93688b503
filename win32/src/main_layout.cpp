#include "win32/main_layout.h"

#include "files/utf16.h"

namespace velmic::layout {

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), kDesignDpi); }

RECT scaledRect(const design::Rect& design, UINT dpi) {
    const int left = scaled(design.left, dpi);
    const int top = scaled(design.top, dpi);
    return {left, top, left + scaled(design.width, dpi), top + scaled(design.height, dpi)};
}

HFONT createFont(const design::Font& design, UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = -scaled(design.pixelHeight, dpi);
    font.lfWeight = design.bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = design.underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, utf16Text(design.face).c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace velmic::layout
