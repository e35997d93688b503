#include "win32/info_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "files/utf16.h"
#include "screen_placement.h"
#include "win32/main_layout.h"

namespace velmic {
namespace {

constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
// The program icon's own size, and a line's height, at 96 dots per inch.
constexpr int kIconSize = 32;
constexpr int kLineHeight = 2;

using layout::scaled;

COLORREF colourOf(const design::Colour& colour) { return RGB(colour.red, colour.green, colour.blue); }

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool installed(const wchar_t* family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

bool hasEveryGlyph(const wchar_t* family, const std::wstring& text) {
    const HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, family);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    std::vector<WORD> glyphs(text.size());
    const DWORD mapped = GetGlyphIndicesW(screen, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                          GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return mapped != GDI_ERROR && std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

// "Times New Roman". Where it is missing, a face with the same letter widths
// stands in, so that the texts keep the width the windows were laid out
// for, unless the text has letters that face lacks: then the system's own
// choice for the missing face, which it links to a face that has them.
std::wstring faceFor(const design::Font& font, const std::wstring& text) {
    const std::wstring face = utf16Text(font.face);
    if (face != L"Times New Roman") return face;
    static const bool designFaceInstalled = installed(L"Times New Roman");
    static const bool standInInstalled = installed(L"Liberation Serif");
    if (designFaceInstalled || !standInInstalled || !hasEveryGlyph(L"Liberation Serif", text)) return face;
    return L"Liberation Serif";
}

HFONT makeFont(const design::Font& font, const std::wstring& text, UINT dpi) {
    return CreateFontW(-scaled(font.pixelHeight, dpi), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                       font.underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, faceFor(font, text).c_str());
}

// What text needs in font: the designed sizes fit the original faces, and a
// face that stands in for a missing one must not clip the text.
SIZE textExtent(HWND window, HFONT font, const std::wstring& text) {
    SIZE size{};
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

void place(HWND control, const RECT& rect) {
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window class and style of a kind of control. Every control takes the
// mouse, so that only the window's own background turns the link back.
std::pair<const wchar_t*, DWORD> windowClassOf(design::ControlKind kind) {
    switch (kind) {
    case design::ControlKind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY};
    case design::ControlKind::LinePanel: return {L"STATIC", SS_ETCHEDHORZ | SS_NOTIFY};
    case design::ControlKind::Image: return {L"STATIC", SS_ICON | SS_NOTIFY};
    case design::ControlKind::Button:
    case design::ControlKind::BitmapButton:
    case design::ControlKind::StatusBar: break;
    }
    return {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON};
}

}  // namespace

int InfoWindow::controlId(const design::WindowDesign& design, std::string_view name) {
    return kFirstControlId + static_cast<int>(design::controlIndex(design, name));
}

InfoWindow::InfoWindow(const design::WindowDesign& design, HICON (*programIcon)(int size), LinkOpener opener)
    : m_design(design),
      m_programIcon(programIcon),
      m_opener(std::move(opener)),
      m_template(kWindowStyle, 0, 0, utf16Text(m_design.caption).c_str()),
      m_core(design, *this) {}

InfoWindow::~InfoWindow() { releaseGdiObjects(); }

void InfoWindow::showModal(HWND owner) {
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_template.get(), owner, procedure,
                            reinterpret_cast<LPARAM>(this));
    m_window = nullptr;
    releaseGdiObjects();
}

INT_PTR CALLBACK InfoWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<InfoWindow*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        self->m_window = window;
        self->create();
        // The focus is put on "Ok" by create().
        return FALSE;
    }
    auto* self = reinterpret_cast<InfoWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self == nullptr ? FALSE : self->handle(message, wParam, lParam);
}

INT_PTR InfoWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        // Enter presses the default button; IDCANCEL, which Esc sends, goes
        // to the rules rather than ending the dialog.
        if (LOWORD(wParam) == IDCANCEL) {
            m_core.escapePressed();
            return TRUE;
        }
        const int id = LOWORD(wParam) == IDOK ? controlId(m_design, m_design.focusOrder.front()) : LOWORD(wParam);
        const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
        // BN_CLICKED and STN_CLICKED: a button pressed, a label clicked.
        if (HIWORD(wParam) == BN_CLICKED && id >= kFirstControlId && index < m_design.controls.size())
            m_core.perform(m_design.controls[index].action);
        return TRUE;
    }
    case WM_CLOSE: EndDialog(m_window, IDOK); return TRUE;
    case WM_CTLCOLORSTATIC: return onStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (!onSetCursor(reinterpret_cast<HWND>(wParam), HIWORD(lParam))) return FALSE;
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DPICHANGED: {
        layOut(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    default: return FALSE;
    }
}

void InfoWindow::closeWindow() { EndDialog(m_window, IDOK); }

void InfoWindow::openAddress(const std::string& address) {
    if (m_opener) m_opener(m_window, address);
}

void InfoWindow::setLabelColour(const std::string& name, const design::Colour& /*colour*/) {
    // Drawn in it as the label asks for its colours (onStaticColour).
    InvalidateRect(GetDlgItem(m_window, controlId(m_design, name)), nullptr, TRUE);
}

void InfoWindow::create() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const design::ControlDesign& control : m_design.controls) {
        const auto [windowClass, style] = windowClassOf(control.kind);
        const DWORD shown = control.visible ? WS_VISIBLE : 0;
        const HWND made = CreateWindowExW(
            0, windowClass, utf16Text(control.caption).c_str(), WS_CHILD | shown | style, 0, 0, 0, 0, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(m_design, control.name))), instance, nullptr);
        if (!control.enabled) EnableWindow(made, FALSE);
    }
    const int focused = controlId(m_design, m_design.focusOrder.front());
    SendMessageW(m_window, DM_SETDEFID, static_cast<WPARAM>(focused), 0);
    layOut(GetDpiForWindow(m_window));
    centreOnScreen(m_window);
    SetFocus(GetDlgItem(m_window, focused));
}

void InfoWindow::layOut(UINT dpi) {
    releaseGdiObjects();
    // The frame as the window has it, which is what the system draws at
    // this DPI, around the client area the design asks for.
    RECT frame{};
    RECT client{};
    GetWindowRect(m_window, &frame);
    GetClientRect(m_window, &client);
    SetWindowPos(m_window, nullptr, 0, 0,
                 scaled(m_design.client.width, dpi) + (frame.right - frame.left) - client.right,
                 scaled(m_design.client.height, dpi) + (frame.bottom - frame.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    const HFONT formFont = makeFont(m_design.font, {}, dpi);
    m_fonts.push_back(formFont);
    for (const design::ControlDesign& designed : m_design.controls) {
        const HWND control = GetDlgItem(m_window, controlId(m_design, designed.name));
        RECT rect = layout::scaledRect(designed.rect, dpi);
        switch (designed.kind) {
        case design::ControlKind::Label: {
            const std::wstring text = utf16Text(designed.caption);
            HFONT font = formFont;
            if (designed.font) m_fonts.push_back(font = makeFont(*designed.font, text, dpi));
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            const SIZE needed = textExtent(m_window, font, text);
            rect.right = std::max(rect.right, rect.left + needed.cx);
            rect.bottom = std::max(rect.bottom, rect.top + needed.cy);
            break;
        }
        case design::ControlKind::LinePanel: rect.bottom = rect.top + scaled(kLineHeight, dpi); break;
        case design::ControlKind::Image: {
            // Sized to its picture, the program icon at the monitor's scale.
            const int iconSize = scaled(kIconSize, dpi);
            if (designed.picture == design::Picture::ProgramIcon && m_icon == nullptr && m_programIcon != nullptr)
                m_icon = m_programIcon(iconSize);
            SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(m_icon), 0);
            rect.right = rect.left + iconSize;
            rect.bottom = rect.top + iconSize;
            break;
        }
        case design::ControlKind::Button:
        case design::ControlKind::BitmapButton:
        case design::ControlKind::StatusBar:
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
            break;
        }
        place(control, rect);
    }
    InvalidateRect(m_window, nullptr, TRUE);
}

void InfoWindow::releaseGdiObjects() {
    // Controls still showing them are given them back as the window closes
    // or are given new ones first.
    for (const HFONT font : m_fonts) DeleteObject(font);
    m_fonts.clear();
    if (m_icon != nullptr) DestroyIcon(m_icon);
    m_icon = nullptr;
}

const design::ControlDesign* InfoWindow::designOf(HWND control) const {
    if (GetParent(control) != m_window) return nullptr;
    const std::size_t index = static_cast<std::size_t>(GetDlgCtrlID(control) - kFirstControlId);
    return GetDlgCtrlID(control) >= kFirstControlId && index < m_design.controls.size() ? &m_design.controls[index]
                                                                                        : nullptr;
}

// Asked as the mouse moves over the window's client area and its controls.
bool InfoWindow::onSetCursor(HWND under, UINT mouseMessage) {
    const design::ControlDesign* control = designOf(under);
    if (under != m_window && control == nullptr) return false;
    if (mouseMessage == WM_MOUSEMOVE) m_core.mouseMoved(control == nullptr ? std::string() : control->name);
    if (control == nullptr || control->cursor != design::Cursor::PointingHand) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

INT_PTR InfoWindow::onStaticColour(HDC dc, HWND control) {
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (const design::ControlDesign* label = designOf(control)) {
        if (const auto own = m_core.labelColour(label->name)) colour = colourOf(*own);
    }
    SetTextColor(dc, colour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace velmic
