#include "win32/status_panels.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "win32/main_layout.h"
#include "window_core/error_colour.h"

namespace velmic {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// How strongly the fill's colour covers the face: light enough that the
// text reads the same over it.
constexpr int kFillAlpha = 96;

COLORREF blended(COLORREF over, COLORREF under, int alpha) {
    const auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
               mix(GetBValue(over), GetBValue(under)));
}

TTTOOLINFOW toolInfo(HWND bar, int index) {
    TTTOOLINFOW tool{};
    // The size every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = bar;
    tool.uId = static_cast<UINT_PTR>(index);
    return tool;
}

}  // namespace

StatusPanels::StatusPanels(HWND parent, int id, int toolTipLineLength) : m_toolTipLineLength(toolTipLineLength) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Placed by the window, not by the control: no grip, no alignment.
    m_bar = CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                            WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 0, 0, 0,
                            parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (m_bar == nullptr) throw std::runtime_error("The status bar cannot be created");
    int edges[kPanels] = {1, 2, -1};
    SendMessageW(m_bar, SB_SETPARTS, kPanels, reinterpret_cast<LPARAM>(edges));
    SetWindowSubclass(m_bar, &subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));

    m_toolTip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, instance, nullptr);
    if (m_toolTip == nullptr) throw std::runtime_error("The status bar's tooltips cannot be created");
    for (int index = 0; index < kPanels; ++index) {
        TTTOOLINFOW tool = toolInfo(m_bar, index);
        tool.uFlags = TTF_SUBCLASS;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

StatusPanels::~StatusPanels() {
    if (IsWindow(m_bar)) RemoveWindowSubclass(m_bar, &subclass, kSubclassId);
    if (IsWindow(m_toolTip)) DestroyWindow(m_toolTip);
}

void StatusPanels::place(const RECT& bounds, const std::array<int, kPanels - 1>& widths, HFONT font, UINT dpi) {
    m_font = font;
    m_dpi = dpi;
    SendMessageW(m_bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(m_bar, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The control takes its height from its font unless told its least.
    SendMessageW(m_bar, SB_SETMINHEIGHT, static_cast<WPARAM>(bounds.bottom - bounds.top), 0);
    int edges[kPanels];
    int right = 0;
    for (int index = 0; index + 1 < kPanels; ++index) {
        right += widths.at(static_cast<std::size_t>(index));
        edges[index] = right;
    }
    edges[kPanels - 1] = -1;
    SendMessageW(m_bar, SB_SETPARTS, kPanels, reinterpret_cast<LPARAM>(edges));
    for (int index = 0; index + 1 < kPanels; ++index) m_edges.at(static_cast<std::size_t>(index)) = edges[index];
    m_edges.back() = bounds.right - bounds.left;
    SetWindowPos(m_bar, nullptr, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    HDC dc = GetDC(m_bar);
    const HGDIOBJ before = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(m_bar, dc);
    SendMessageW(m_toolTip, TTM_SETMAXTIPWIDTH, 0, metrics.tmAveCharWidth * m_toolTipLineLength);
    for (int index = 0; index < kPanels; ++index) {
        TTTOOLINFOW tool = toolInfo(m_bar, index);
        tool.rect = panelRect(index);
        SendMessageW(m_toolTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    InvalidateRect(m_bar, nullptr, TRUE);
}

// The control's own rectangles leave gaps between the panels; the window's
// panels meet, as the design has them.
RECT StatusPanels::panelRect(int index) const {
    RECT client{};
    GetClientRect(m_bar, &client);
    const int left = index == 0 ? 0 : m_edges.at(static_cast<std::size_t>(index - 1));
    return {left, 0, m_edges.at(static_cast<std::size_t>(index)), client.bottom};
}

void StatusPanels::setText(int index, const std::wstring& text) {
    SendMessageW(m_bar, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    redraw(index);
}

std::wstring StatusPanels::text(int index) const {
    const auto length = LOWORD(SendMessageW(m_bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(m_bar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void StatusPanels::setToolTip(int index, const std::wstring& text) {
    m_toolTips.at(static_cast<std::size_t>(index)) = text;
    TTTOOLINFOW tool = toolInfo(m_bar, index);
    tool.lpszText = const_cast<wchar_t*>(m_toolTips.at(static_cast<std::size_t>(index)).c_str());
    SendMessageW(m_toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void StatusPanels::setWarning(int index, bool warning) {
    m_warnings.at(static_cast<std::size_t>(index)) = warning;
    redraw(index);
}

void StatusPanels::setError(int index, bool error) {
    m_errors.at(static_cast<std::size_t>(index)) = error;
    redraw(index);
}

COLORREF StatusPanels::textColour(int index) const {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (!error(index)) return GetSysColor(COLOR_BTNTEXT);
    const std::uint32_t colour =
        errorTextColour(static_cast<std::uint32_t>(GetRValue(face)) << 16 | GetGValue(face) << 8 | GetBValue(face));
    return RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

void StatusPanels::setProgress(int index, std::optional<int> permille) {
    if (permille) permille = std::clamp(*permille, 0, 1000);
    auto& shown = m_progress.at(static_cast<std::size_t>(index));
    if (shown == permille) return;
    shown = permille;
    // Drawn when the window's thread is idle: a thousand steps reported
    // in a burst cost one drawing.
    redraw(index);
}

void StatusPanels::redraw(int index) const {
    const RECT rect = panelRect(index);
    InvalidateRect(m_bar, &rect, TRUE);
}

LRESULT CALLBACK StatusPanels::subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
    const auto* panels = reinterpret_cast<const StatusPanels*>(self);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT painting;
        const HDC dc = BeginPaint(window, &painting);
        panels->paint(dc);
        EndPaint(window, &painting);
        return 0;
    }
    case WM_PRINTCLIENT: panels->paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    default: return DefSubclassProc(window, message, wParam, lParam);
    }
}

void StatusPanels::paint(HDC dc) const {
    RECT client;
    GetClientRect(m_bar, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    for (int index = 0; index < kPanels; ++index) paintPanel(dc, index);
}

void StatusPanels::paintPanel(HDC dc, int index) const {
    RECT panel = panelRect(index);
    DrawEdge(dc, &panel, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (const auto permille = progress(index)) {
        RECT filled = panel;
        filled.right = filled.left + MulDiv(panel.right - panel.left, *permille, 1000);
        const HBRUSH fill =
            CreateSolidBrush(blended(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNFACE), kFillAlpha));
        FillRect(dc, &filled, fill);
        DeleteObject(fill);
    }
    RECT room = panel;
    if (warning(index)) {
        // The system's warning icon before the text, which is centred in
        // the room the icon leaves.
        const int padding = layout::scaled(1, m_dpi);
        const int side = std::max(0, static_cast<int>(panel.bottom - panel.top) - 2 * padding);
        DrawIconEx(dc, panel.left + padding, panel.top + padding, LoadIconW(nullptr, IDI_WARNING), side, side, 0,
                   nullptr, DI_NORMAL);
        room.left += side + 2 * padding;
    }
    const std::wstring shown = text(index);
    const HGDIOBJ before = SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColour(index));
    DrawTextW(dc, shown.c_str(), -1, &room, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, before);
}

}  // namespace velmic
