// A fixed information window with labels, lines, the program icon and one
// "Ok" button, shown modally: the About and Help windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/dialog_template.h"

namespace velmic {

// The system's colour for window text.
constexpr COLORREF kSystemTextColour = 0xFF000000;

// Positions and sizes in pixels at 96 dots per inch; the window scales
// them, and its fonts, to its monitor's.
struct InfoLabel {
    std::string text;  // UTF-8
    RECT rect;         // grown where the text needs more
    int fontHeight;    // "Times New Roman", bold
    COLORREF colour = kSystemTextColour;
    bool link = false;  // underlined, hand cursor, opened when clicked
};

struct InfoWindowDesign {
    std::string caption;
    SIZE client;
    std::vector<InfoLabel> labels;
    std::vector<RECT> lines;  // lowered lines dividing the window
    POINT icon;               // the program icon's top-left corner
    std::string okText;
    RECT okButton;
};

// The link's colours: blue, and red once the mouse has moved over it.
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHotLinkColour = RGB(255, 0, 0);

// Opens the link's address, with the window as owner.
using LinkOpener = std::function<void(HWND owner, const std::string& address)>;

// Lives as long as the program, so that what the mouse last did to the link
// stays when the window is shown again. Enter and Space press "Ok", which
// alone takes the focus; Esc does nothing; the title bar's close box closes
// the window like "Ok".
class InfoWindow {
public:
    // Control identifiers: labels from kFirstLabelId in the design's order,
    // lines from kFirstLineId, the icon, and "Ok" as IDOK.
    static constexpr int kFirstLabelId = 100;
    static constexpr int kFirstLineId = 200;
    static constexpr int kIconId = 300;

    InfoWindow(InfoWindowDesign design, HICON (*programIcon)(int size), LinkOpener opener);
    ~InfoWindow();
    InfoWindow(const InfoWindow&) = delete;
    InfoWindow& operator=(const InfoWindow&) = delete;

    // Centred on the screen; returns once the window is closed.
    void showModal(HWND owner);

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);

    void create();
    void layOut(UINT dpi);
    void releaseGdiObjects();
    bool onSetCursor(HWND under, UINT mouseMessage);
    INT_PTR onStaticColour(HDC dc, HWND control);
    void setLinkHot(bool hot);

    InfoWindowDesign m_design;
    HICON (*m_programIcon)(int size);
    LinkOpener m_opener;
    DialogTemplate m_template;
    HWND m_window = nullptr;
    std::vector<HFONT> m_fonts;
    HICON m_icon = nullptr;
    bool m_linkHot = false;
};

}  // namespace velmic
