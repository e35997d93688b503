// Lists the visible top-level windows of the desktop it runs on, for the
// scripts that drive velmic.exe and the installer under Wine with X tools,
// which see a Wine desktop as one window: each window's title, its frame and
// its client area in screen coordinates, one window a line, after the
// screen's size. With --controls, the controls inside the visible window
// TITLE (spaces at its end aside) instead: each one's class, text and
// whether the text fits it; with
// --click, it presses the button or box of that window whose text is TEXT.
//
//   velmic_window_probe OUTPUT
//   velmic_window_probe OUTPUT --controls TITLE
//   velmic_window_probe OUTPUT --click TITLE TEXT
//
// OUTPUT appears whole once the probe has looked, and empty when it found
// no such window or button: the scripts, which start the probe through the
// desktop's explorer and so cannot wait for its end, wait for OUTPUT.
//
// Lines, fields separated by tabs:
//   screen WIDTH HEIGHT
//   window TITLE LEFT TOP RIGHT BOTTOM CLIENT_LEFT CLIENT_TOP CLIENT_WIDTH CLIENT_HEIGHT
//   control CLASS TEXT FITS           (TEXT with \n for its line ends, FITS 1 or 0)
//   clicked TEXT
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "files/utf16.h"

namespace {

BOOL CALLBACK noteWindow(HWND window, LPARAM output) {
    if (!IsWindowVisible(window)) return TRUE;
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    RECT frame{};
    RECT client{};
    POINT origin{0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::fprintf(reinterpret_cast<FILE*>(output), "window\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\n",
                 velmic::utf8Of(title).c_str(), frame.left, frame.top, frame.right, frame.bottom, origin.x, origin.y,
                 client.right, client.bottom);
    return TRUE;
}

// WM_GETTEXT itself rather than GetWindowTextW, which asks a rich edit
// control of another process for nothing; the licence page's text is short.
std::wstring textOf(HWND window) {
    std::wstring text(65536, L'\0');
    const LRESULT length = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// A text as one field of a line: line ends as \n, tabs as \t.
std::string field(const std::wstring& text) {
    std::string shown;
    for (const char ch : velmic::utf8Of(text)) {
        if (ch == '\r') continue;
        if (ch == '\n') {
            shown += "\\n";
        } else if (ch == '\t') {
            shown += "\\t";
        } else {
            shown += ch;
        }
    }
    return shown;
}

// Whether a label's or a button's text, drawn in its own font and wrapped
// at its width, fits inside it; a check box's or radio button's box takes
// room beside the text. Other controls draw their text themselves.
bool textFits(HWND control) {
    const std::wstring kind = classOf(control);
    if (kind != L"Static" && kind != L"Button") return true;
    const std::wstring text = textOf(control);
    RECT room{};
    GetClientRect(control, &room);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const LONG buttonKind = style & BS_TYPEMASK;
    if (kind == L"Button" && (buttonKind == BS_GROUPBOX)) return true;
    if (kind == L"Button" && buttonKind != BS_PUSHBUTTON && buttonKind != BS_DEFPUSHBUTTON) {
        room.right -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2;
    }
    HDC context = GetDC(control);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(context, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    RECT needed = room;
    const UINT wrapping = kind == L"Static" && (style & SS_LEFTNOWORDWRAP) == SS_LEFTNOWORDWRAP ? 0 : DT_WORDBREAK;
    DrawTextW(context, text.c_str(), -1, &needed, DT_CALCRECT | wrapping | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return needed.right - needed.left <= room.right - room.left && needed.bottom - needed.top <= room.bottom - room.top;
}

struct ControlSearch {
    FILE* output;
    std::wstring clickText;  // empty: list the controls
    bool clicked = false;
};

// A button's text as the user reads it: without the & before its access key.
std::wstring withoutAccessKey(std::wstring text) {
    for (std::size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 1)) text.erase(at, 1);
    return text;
}

BOOL CALLBACK noteControl(HWND control, LPARAM searchPointer) {
    auto& search = *reinterpret_cast<ControlSearch*>(searchPointer);
    if (!IsWindowVisible(control)) return TRUE;
    if (search.clickText.empty()) {
        std::fprintf(search.output, "control\t%s\t%s\t%d\n", velmic::utf8Of(classOf(control)).c_str(),
                     field(textOf(control)).c_str(), textFits(control) ? 1 : 0);
        return TRUE;
    }
    if (classOf(control) == L"Button" && withoutAccessKey(textOf(control)) == search.clickText &&
        IsWindowEnabled(control)) {
        PostMessageW(control, BM_CLICK, 0, 0);
        std::fprintf(search.output, "clicked\t%s\n", velmic::utf8Of(search.clickText).c_str());
        search.clicked = true;
        return FALSE;
    }
    return TRUE;
}

HWND visibleWindowTitled(const std::wstring& title) {
    struct Found {
        const std::wstring* title;
        HWND window;
    } found{&title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM foundPointer) -> BOOL {
            auto& search = *reinterpret_cast<Found*>(foundPointer);
            // The installer's pages add a space to its caption.
            std::wstring caption = textOf(window);
            while (!caption.empty() && caption.back() == L' ') caption.pop_back();
            if (!IsWindowVisible(window) || caption != *search.title) return TRUE;
            search.window = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// --controls TITLE or --click TITLE TEXT.
int probeControls(FILE* output, const std::vector<std::string>& arguments) {
    const auto title = velmic::utf16Of(arguments[1]);
    const HWND window = title ? visibleWindowTitled(*title) : nullptr;
    if (!window) return 1;
    ControlSearch search{output, {}};
    if (arguments[0] == "--click") search.clickText = velmic::utf16Of(arguments[2]).value_or(L"");
    EnumChildWindows(window, noteControl, reinterpret_cast<LPARAM>(&search));
    return search.clickText.empty() || search.clicked ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + std::min(argc, 2), argv + argc);
    const bool controls = arguments.size() == 2 && arguments[0] == "--controls";
    const bool click = arguments.size() == 3 && arguments[0] == "--click";
    if (argc < 2 || (!arguments.empty() && !controls && !click)) {
        std::fprintf(stderr, "usage: velmic_window_probe OUTPUT [--controls TITLE | --click TITLE TEXT]\n");
        return 2;
    }
    // Pixels as the windows are laid out, not scaled for a program unaware of DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const std::string part = std::string(argv[1]) + ".part";
    FILE* output = std::fopen(part.c_str(), "wb");
    if (!output) return 1;
    int status = 0;
    if (controls || click) {
        status = probeControls(output, arguments);
    } else {
        std::fprintf(output, "screen\t%d\t%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        EnumWindows(noteWindow, reinterpret_cast<LPARAM>(output));
    }
    if (std::fclose(output) != 0) return 1;
    return MoveFileExA(part.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? status : 1;
}
