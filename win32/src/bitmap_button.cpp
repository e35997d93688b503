#include "bitmap_button.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "win32/main_layout.h"

namespace velmic {
namespace {

// A red cross, the close glyph, in a square of side pixels.
void drawCloseGlyph(HDC dc, int left, int top, int side, bool enabled, UINT dpi) {
    const int inset = layout::scaled(3, dpi);
    const int width = std::max(2, layout::scaled(2, dpi));
    const COLORREF colour = enabled ? RGB(0xC0, 0x00, 0x00) : GetSysColor(COLOR_GRAYTEXT);
    const HPEN pen = CreatePen(PS_SOLID, width, colour);
    const HGDIOBJ before = SelectObject(dc, pen);
    const int first = inset, last = side - inset - 1;
    MoveToEx(dc, left + first, top + first, nullptr);
    LineTo(dc, left + last, top + last);
    MoveToEx(dc, left + last, top + first, nullptr);
    LineTo(dc, left + first, top + last);
    SelectObject(dc, before);
    DeleteObject(pen);
}

std::wstring captionOf(HWND button) {
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()))));
    return caption;
}

}  // namespace

void drawBitmapButton(const DRAWITEMSTRUCT& item, const ButtonLook& look) {
    const HDC dc = item.hDC;
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    RECT face = item.rcItem;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    if (look.framed && enabled) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    const std::wstring caption = captionOf(item.hwndItem);
    const HGDIOBJ fontBefore = SelectObject(dc, look.font);
    UINT textFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    if (item.itemState & ODS_NOACCEL) textFormat |= DT_HIDEPREFIX;
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &measured, textFormat | DT_CALCRECT);
    const int glyphSide = look.glyph == ButtonGlyph::None ? 0 : layout::scaled(layout::kGlyphSide, look.dpi);
    const int spacing = glyphSide == 0 ? 0 : layout::scaled(layout::kGlyphSpacing, look.dpi);
    const int contentWidth = glyphSide + spacing + (measured.right - measured.left);
    const int shift = pushed ? 1 : 0;
    int left = (face.left + face.right - contentWidth) / 2 + shift;
    if (glyphSide != 0) {
        drawCloseGlyph(dc, left, (face.top + face.bottom - glyphSide) / 2 + shift, glyphSide, enabled, look.dpi);
        left += glyphSide + spacing;
    }
    RECT text{left, face.top + shift, face.right, face.bottom + shift};
    SetBkMode(dc, TRANSPARENT);
    if (enabled) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, caption.c_str(), -1, &text, textFormat);
    } else {
        // Embossed, as disabled captions are drawn: a light copy below right.
        RECT light = text;
        OffsetRect(&light, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, caption.c_str(), -1, &light, textFormat);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextW(dc, caption.c_str(), -1, &text, textFormat);
    }
    SelectObject(dc, fontBefore);

    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = face;
        const int inset = layout::scaled(3, look.dpi);
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(dc, &focus);
    }
}

HWND createBitmapButton(HWND parent, int id, const wchar_t* caption, bool enabled) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_OWNERDRAW;
    if (!enabled) style |= WS_DISABLED;
    const HWND button =
        CreateWindowExW(0, L"BUTTON", caption, style, 0, 0, 0, 0, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (button == nullptr) throw std::runtime_error("A button cannot be created");
    return button;
}

}  // namespace velmic
