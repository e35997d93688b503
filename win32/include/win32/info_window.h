// A fixed information window with labels, lines, the program icon and one
// "Ok" button, shown modally: the About and Help windows, as their designs
// in windows/ describe them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/dialog_template.h"
#include "windows/window_design.h"

namespace velmic {

// Opens the link's address, with the window as owner.
using LinkOpener = std::function<void(HWND owner, const std::string& address)>;

// An information window built by walking its design: the About and Help
// windows. It lives as long as the program, so that what the mouse last did
// to the link stays when the window is shown again. Enter and Space press
// "Ok", which alone takes the focus; Esc does nothing; the title bar's close
// box closes the window like "Ok". The design's positions and sizes are at
// 96 dots per inch; the window scales them, and its fonts, to its monitor's.
class InfoWindow {
public:
    // Each control's id is kFirstControlId and its place in the design.
    static constexpr int kFirstControlId = 100;
    static int controlId(const design::WindowDesign& design, std::string_view name);

    InfoWindow(const design::WindowDesign& design, HICON (*programIcon)(int size), LinkOpener opener);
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
    // The design's control behind a child window; nullptr for any other.
    const design::ControlDesign* designOf(HWND control) const;
    bool onSetCursor(HWND under, UINT mouseMessage);
    INT_PTR onStaticColour(HDC dc, HWND control);
    void setLinkHot(bool hot);
    void press(const design::ControlDesign& control);

    const design::WindowDesign& m_design;
    HICON (*m_programIcon)(int size);
    LinkOpener m_opener;
    DialogTemplate m_template;
    HWND m_window = nullptr;
    std::vector<HFONT> m_fonts;
    HICON m_icon = nullptr;
    bool m_linkHot = false;
};

}  // namespace velmic
