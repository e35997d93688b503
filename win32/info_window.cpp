#include "win32/info_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "files/utf16.h"
#include "win32/screen_placement.h"

namespace velmic {
namespace {

// Without DS_SETFONT, since the template carries no font; layOut sends the controls theirs.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME;
constexpr int kFormFontHeight = 11;
constexpr int kIconSize = 32;
constexpr int kLineHeight = 2;

// MulDiv rounds to the nearest whole: 11 at 120 DPI is 13.75 and gives 14.
int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

// Corner and size scaled apart, so that controls of one size keep one size.
RECT scaled(const RECT& rect, UINT dpi) {
    // At 120 DPI a width of 10 gives 13 wherever it stands, while the edges 2 and 12 scaled by
    // themselves would give 3 and 15, only 12 apart.
    const int left = scaled(rect.left, dpi);
    const int top = scaled(rect.top, dpi);
    return {left, top, left + scaled(rect.right - rect.left, dpi), top + scaled(rect.bottom - rect.top, dpi)};
}

int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // One match is enough, and zero ends the enumeration.
    return 0;
}

bool installed(const wchar_t* family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied, so the last one stays the null that the initializer put
    // there.
    wcsncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// Asks for the glyphs without drawing: with this flag GetGlyphIndicesW gives 0xFFFF for each
// letter the font lacks. The size of the font does not matter here.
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
const wchar_t* labelFace(const std::wstring& text) {
    // Looked up once and kept for the life of the process; a font installed later is not noticed.
    static const bool designFaceInstalled = installed(L"Times New Roman");
    static const bool standInInstalled = installed(L"Liberation Serif");
    if (designFaceInstalled || !standInInstalled || !hasEveryGlyph(L"Liberation Serif", text))
        return L"Times New Roman";
    return L"Liberation Serif";
}

HFONT makeFont(const wchar_t* face, int pixelHeight, bool bold, bool underline) {
    // A negative height sets the height of the characters themselves, without the internal leading
    // that a positive one would include.
    return CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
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

}  // namespace

// The template gets no size, because layOut sets it once the DPI is known. It copies the caption's
// letters, so the converted string may end with this expression.
InfoWindow::InfoWindow(InfoWindowDesign design, HICON (*programIcon)(int size), LinkOpener opener)
    : m_design(std::move(design)),
      m_programIcon(programIcon),
      m_opener(std::move(opener)),
      m_template(kWindowStyle, 0, 0, utf16Text(m_design.caption).c_str()) {}

InfoWindow::~InfoWindow() { releaseGdiObjects(); }

void InfoWindow::showModal(HWND owner) {
    // Returns only after EndDialog, so the object outlives the window's use of it; its address
    // reaches procedure as the lParam of WM_INITDIALOG.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), m_template.get(), owner, procedure,
                            reinterpret_cast<LPARAM>(this));
    m_window = nullptr;
    // Comes after the dialog has ended, when no control shows these fonts or the icon any more.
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
    // Messages that arrive before WM_INITDIALOG find no object yet and are left to the dialog
    // manager.
    return self == nullptr ? FALSE : self->handle(message, wParam, lParam);
}

INT_PTR InfoWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Both a click on the button and Enter arrive here with IDOK.
        if (LOWORD(wParam) == IDOK) EndDialog(m_window, IDOK);
        // IDCANCEL, which Esc sends, is not heard: only "Ok" and the close box close the window.
        if (HIWORD(wParam) == STN_CLICKED && LOWORD(wParam) >= kFirstLabelId &&
            LOWORD(wParam) < kFirstLabelId + m_design.labels.size()) {
            // STN_CLICKED is zero, as is BN_CLICKED, so it is the range of ids that singles out
            // the labels. The id less kFirstLabelId is the label's index.
            const InfoLabel& label = m_design.labels[LOWORD(wParam) - kFirstLabelId];
            if (label.link && m_opener) m_opener(m_window, label.text);
        }
        return TRUE;
    case WM_CLOSE: EndDialog(m_window, IDOK); return TRUE;
    // For this message a dialog procedure returns the brush itself, not through DWLP_MSGRESULT.
    case WM_CTLCOLORSTATIC: return onStaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (!onSetCursor(reinterpret_cast<HWND>(wParam), HIWORD(lParam))) return FALSE;
        // The real answer of a dialog goes through DWLP_MSGRESULT. TRUE there ends the handling of
        // the cursor, so that the hand is not replaced by the default arrow.
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DPICHANGED: {
        layOut(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the suggested corner is used: layOut has already set the size from the design.
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    default: return FALSE;
    }
}

void InfoWindow::create() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < m_design.labels.size(); ++i) {
        // Every control takes the mouse, so that only the window's own
        // background turns the link blue again.
        CreateWindowExW(0, L"STATIC", utf16Text(m_design.labels[i].text).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, 0, 0, 0, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstLabelId + i)), instance, nullptr);
    }
    for (std::size_t i = 0; i < m_design.lines.size(); ++i) {
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ | SS_NOTIFY, 0, 0, 0, 0, m_window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstLineId + i)), instance, nullptr);
    }
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ICON | SS_NOTIFY, 0, 0, 0, 0, m_window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIconId)), instance, nullptr);
    const HWND ok = CreateWindowExW(0, L"BUTTON", utf16Text(m_design.okText).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, m_window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
    // The DPI can be asked for only now that the window exists. The layout comes before the
    // centring, which needs the final size.
    layOut(GetDpiForWindow(m_window));
    centreOnScreen(m_window);
    SetFocus(ok);
}

// Needs the controls create made, which it finds by their ids, and can run any number of times
// while the window is open.
void InfoWindow::layOut(UINT dpi) {
    releaseGdiObjects();
    // The frame as the window has it, which is what the system draws at
    // this DPI, around the client area the design asks for.
    RECT frame{};
    RECT client{};
    GetWindowRect(m_window, &frame);
    GetClientRect(m_window, &client);
    // What the window has beyond its client area is the frame: a window 306 wide with a client
    // width of 300 has 6, so a scaled design width of 400 asks for 406.
    SetWindowPos(m_window, nullptr, 0, 0, scaled(m_design.client.cx, dpi) + (frame.right - frame.left) - client.right,
                 scaled(m_design.client.cy, dpi) + (frame.bottom - frame.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    for (std::size_t i = 0; i < m_design.labels.size(); ++i) {
        const InfoLabel& label = m_design.labels[i];
        // Labels are bold, and links are underlined too. The face is chosen for each label by its
        // own text.
        const HFONT font = makeFont(labelFace(utf16Text(label.text)), scaled(label.fontHeight, dpi), true, label.link);
        m_fonts.push_back(font);
        const HWND control = GetDlgItem(m_window, kFirstLabelId + static_cast<int>(i));
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT rect = scaled(label.rect, dpi);
        const SIZE needed = textExtent(m_window, font, utf16Text(label.text));
        // A label only ever grows: one designed 100 wide whose text needs 120 gets 120, and one
        // that needs 80 keeps its 100.
        rect.right = std::max(rect.right, rect.left + needed.cx);
        rect.bottom = std::max(rect.bottom, rect.top + needed.cy);
        place(control, rect);
    }
    for (std::size_t i = 0; i < m_design.lines.size(); ++i) {
        RECT rect = scaled(m_design.lines[i], dpi);
        // The bottom edge in the design is not used; a line is two pixels high at 96 DPI and four
        // at 192.
        rect.bottom = rect.top + scaled(kLineHeight, dpi);
        place(GetDlgItem(m_window, kFirstLineId + static_cast<int>(i)), rect);
    }
    const int iconSize = scaled(kIconSize, dpi);
    // The icon becomes this object's own and is destroyed in releaseGdiObjects, so the function
    // must return a new one at each call and not a shared one.
    m_icon = m_programIcon != nullptr ? m_programIcon(iconSize) : nullptr;
    const HWND icon = GetDlgItem(m_window, kIconId);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(m_icon), 0);
    place(icon, {scaled(m_design.icon.x, dpi), scaled(m_design.icon.y, dpi), scaled(m_design.icon.x, dpi) + iconSize,
                 scaled(m_design.icon.y, dpi) + iconSize});

    const HFONT formFont = makeFont(L"MS Sans Serif", scaled(kFormFontHeight, dpi), false, false);
    m_fonts.push_back(formFont);
    const HWND ok = GetDlgItem(m_window, IDOK);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    place(ok, scaled(m_design.okButton, dpi));
    // The controls took their fonts without a redraw; this repaints the window once at the end.
    InvalidateRect(m_window, nullptr, TRUE);
}

void InfoWindow::releaseGdiObjects() {
    // Controls still showing them are given them back as the window closes
    // or are given new ones first.
    for (const HFONT font : m_fonts) DeleteObject(font);
    // Emptied, like m_icon below, so that a further call, such as the destructor's after
    // showModal, deletes nothing twice.
    m_fonts.clear();
    if (m_icon != nullptr) DestroyIcon(m_icon);
    m_icon = nullptr;
}

bool InfoWindow::onSetCursor(HWND under, UINT mouseMessage) {
    const auto isLink = [this](HWND control) {
        const int id = GetDlgCtrlID(control) - kFirstLabelId;
        // The parent is checked because a control elsewhere may have the same id; the range is
        // checked before the index is used.
        return GetParent(control) == m_window && id >= 0 && id < static_cast<int>(m_design.labels.size()) &&
               m_design.labels[static_cast<std::size_t>(id)].link;
    };
    if (under == m_window) {
        // WM_SETCURSOR also comes with button presses, but only a move changes the colour.
        if (mouseMessage == WM_MOUSEMOVE) setLinkHot(false);
        return false;
    }
    // Over a plain label, a line or the icon the link keeps the colour it has.
    if (!isLink(under)) return false;
    if (mouseMessage == WM_MOUSEMOVE) setLinkHot(true);
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

INT_PTR InfoWindow::onStaticColour(HDC dc, HWND control) {
    // Lines and the icon also send this message; their ids lie outside the labels, so they keep
    // the system's text colour.
    const int id = GetDlgCtrlID(control) - kFirstLabelId;
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    if (id >= 0 && id < static_cast<int>(m_design.labels.size())) {
        const InfoLabel& label = m_design.labels[static_cast<std::size_t>(id)];
        // A link ignores the label's own colour. kSystemTextColour is a marker, replaced by the
        // system's present text colour.
        colour = label.link                          ? (m_linkHot ? kHotLinkColour : kLinkColour)
                 : label.colour == kSystemTextColour ? colour
                                                     : label.colour;
    }
    SetTextColor(dc, colour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The brush has the same colour as the text's background, so no box shows around a label. It
    // is the system's and must not be deleted.
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

void InfoWindow::setLinkHot(bool hot) {
    // Mouse moves come in a stream; without this check each one would repaint the links and make
    // them flicker.
    if (hot == m_linkHot) return;
    m_linkHot = hot;
    for (std::size_t i = 0; i < m_design.labels.size(); ++i) {
        // The repaint makes each link ask for its colour again through WM_CTLCOLORSTATIC, where
        // the new state is read. All links share the one state.
        if (m_design.labels[i].link)
            InvalidateRect(GetDlgItem(m_window, kFirstLabelId + static_cast<int>(i)), nullptr, TRUE);
    }
}

}  // namespace velmic
