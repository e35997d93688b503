// The main window's status bar: the system's status bar control with fixed
// panels whose texts it keeps (SB_GETTEXTW reads them back), drawn by the
// window: each text centred, a fill behind it while work goes on, the
// warning mark before it or the text in the error colour, and a tooltip
// per panel.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

namespace velmic {

class StatusPanels {
public:
    static constexpr int kPanels = 3;

    // A child of parent, shown; throws std::runtime_error when refused. A
    // tooltip's line wraps at about toolTipLineLength characters.
    StatusPanels(HWND parent, int id, int toolTipLineLength);
    ~StatusPanels();
    StatusPanels(const StatusPanels&) = delete;
    StatusPanels& operator=(const StatusPanels&) = delete;

    HWND handle() const { return m_bar; }
    // Places the bar and its panels: widths of every panel but the last in
    // device pixels, the last running to the right edge.
    void place(const RECT& bounds, const std::array<int, kPanels - 1>& widths, HFONT font, UINT dpi);

    void setText(int index, const std::wstring& text);
    std::wstring text(int index) const;
    // Plain text, one paragraph a line; empty: no tooltip.
    void setToolTip(int index, const std::wstring& text);
    const std::wstring& toolTip(int index) const { return m_toolTips.at(static_cast<std::size_t>(index)); }
    HWND toolTipWindow() const { return m_toolTip; }
    void setWarning(int index, bool warning);
    bool warning(int index) const { return m_warnings.at(static_cast<std::size_t>(index)); }
    void setError(int index, bool error);
    bool error(int index) const { return m_errors.at(static_cast<std::size_t>(index)); }
    COLORREF textColour(int index) const;
    // A fill from the panel's left edge in proportion to permille (0 to
    // 1000), behind its text; nothing: no fill.
    void setProgress(int index, std::optional<int> permille);
    std::optional<int> progress(int index) const { return m_progress.at(static_cast<std::size_t>(index)); }
    // The panel's rectangle in the bar, as it is drawn: side by side from
    // the left edge, over the bar's whole height.
    RECT panelRect(int index) const;

private:
    static LRESULT CALLBACK subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void paint(HDC dc) const;
    void paintPanel(HDC dc, int index) const;
    void redraw(int index) const;

    int m_toolTipLineLength;
    HWND m_bar = nullptr;
    HWND m_toolTip = nullptr;
    HFONT m_font = nullptr;
    UINT m_dpi = 96;
    // The panels' right edges; the last one's is the bar's.
    std::array<int, kPanels> m_edges{};
    std::array<std::wstring, kPanels> m_toolTips;
    std::array<bool, kPanels> m_warnings{};
    std::array<bool, kPanels> m_errors{};
    std::array<std::optional<int>, kPanels> m_progress{};
};

}  // namespace velmic
