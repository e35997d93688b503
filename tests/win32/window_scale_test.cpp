// The main window at other DPIs: a change of the window's DPI (a move to
// another monitor, a change of the scale) lays it out again with every
// position, size and the font in proportion, and pictures drawn at their
// own size grow with it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "bitmap_builder.h"
#include "files/utf16.h"
#include "win32/main_layout.h"
#include "window_core/main_window_design.h"
#include "window_fixture.h"

namespace velmic::test {
namespace {

using WindowScale = WindowTest;
using Stop = FocusStop;

// At the desktop's top-left corner, so that as much of the larger window as
// can be is on the test's 800 x 600 desktop, where its pixels are read.
void changeDpi(HWND window, UINT dpi) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    OffsetRect(&suggested, -suggested.left, -suggested.top);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pumpWaiting();
}

int scaled(int logical, UINT dpi) { return MulDiv(logical, static_cast<int>(dpi), 96); }

// Every control of the design where the design puts it, scaled.
TEST_F(WindowScale, ADpiChangeLaysTheWindowOutInProportion) {
    const design::WindowDesign& designed = mainWindowDesign();
    for (const UINT dpi : {120u, 144u, 192u, 96u}) {
        SCOPED_TRACE(dpi);
        changeDpi(window(), dpi);
        EXPECT_EQ(form->dpi(), dpi);
        RECT client{};
        GetClientRect(window(), &client);
        EXPECT_EQ(client.right, scaled(designed.client.width, dpi));
        EXPECT_EQ(client.bottom, scaled(designed.client.height, dpi));

        for (const design::ControlDesign& control : designed.controls) {
            SCOPED_TRACE(control.name);
            RECT place{};
            GetWindowRect(form->control(control.name), &place);
            MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&place), 2);
            EXPECT_EQ(place.left, scaled(control.rect.left, dpi));
            EXPECT_EQ(place.top, scaled(control.rect.top, dpi));
            EXPECT_EQ(place.right - place.left, scaled(control.rect.width, dpi));
            EXPECT_EQ(place.bottom - place.top, scaled(control.rect.height, dpi));
        }
        const std::vector<design::StatusPanelDesign>& panels = design::controlNamed(designed, "StatusBar1").panels;
        const RECT process = form->statusBar().panelRect(1);
        EXPECT_EQ(process.left, scaled(panels.at(0).width, dpi));
        EXPECT_EQ(process.right - process.left, scaled(panels.at(1).width, dpi));

        const auto font = reinterpret_cast<HFONT>(SendMessageW(control(Stop::BitBtnRun), WM_GETFONT, 0, 0));
        LOGFONTW described{};
        ASSERT_NE(GetObjectW(font, sizeof described, &described), 0);
        EXPECT_EQ(described.lfHeight, -scaled(designed.font.pixelHeight, dpi));
        EXPECT_EQ(utf8Of(described.lfFaceName), designed.font.face);
    }
}

TEST_F(WindowScale, PreviewsAreSizedInLogicalPixelsAndPicturesGrowWithTheScale) {
    changeDpi(window(), 192);
    RECT frame{};
    GetWindowRect(window(), &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    // The box stays the design's, in logical pixels.
    EXPECT_EQ(form->core().previewBoxWidth(), design::controlNamed(mainWindowDesign(), "Image1").rect.width);

    BitmapLayout wide = layout(40, 512, 256, 24);
    wide.pixels = storeRows(512, 256, 24, std::vector<std::uint64_t>(512 * 256, 0x0000FF));
    chooseCarrier(writeFile("wide.bmp", buildBitmap(wide)));
    RECT image{};
    GetClientRect(form->preview(Preview::Image1).handle(), &image);
    EXPECT_EQ(image.right, 514);
    EXPECT_EQ(image.bottom, 256);

    // 100 x 80 red pixels fit the box, and are drawn at twice their size.
    BitmapLayout small = layout(40, 100, 80, 24);
    small.pixels = storeRows(100, 80, 24, std::vector<std::uint64_t>(100 * 80, 0xFF0000));
    chooseCarrier(writeFile("small.bmp", buildBitmap(small)));
    const HWND shown = form->preview(Preview::Image1).handle();
    GetClientRect(shown, &image);
    ASSERT_EQ(image.right, 514);
    const int left = (514 - 200) / 2, top = (514 - 160) / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pixelAt(shown, left + 1, top + 1), RGB(0xFF, 0, 0));
    EXPECT_EQ(pixelAt(shown, left + 198, top + 158), RGB(0xFF, 0, 0));
    EXPECT_EQ(pixelAt(shown, left - 2, top + 80), face);
    EXPECT_EQ(pixelAt(shown, left + 202, top + 80), face);
}

}  // namespace
}  // namespace velmic::test
