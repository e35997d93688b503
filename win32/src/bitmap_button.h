// How the main window's bitmap buttons are drawn: owner-drawn push buttons
// with an optional glyph before the caption, and the dark default-button
// frame on the button that Enter presses.
#pragma once

#include <windows.h>

namespace velmic {

enum class ButtonGlyph { None, Close };

struct ButtonLook {
    ButtonGlyph glyph = ButtonGlyph::None;
    // The default-button frame; a disabled button draws none.
    bool framed = false;
    UINT dpi = 96;
    HFONT font = nullptr;
};

// Draws the button item.hwndItem in the state item gives.
void drawBitmapButton(const DRAWITEMSTRUCT& item, const ButtonLook& look);

// A push button the window draws, a child of parent; throws
// std::runtime_error when refused.
HWND createBitmapButton(HWND parent, int id, const wchar_t* caption, bool enabled);

}  // namespace velmic
