// The About and Help windows shown for real and read back from their controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "files/utf16.h"
#include "win32/info_window.h"
#include "win32/program_icon.h"
#include "win32/system_dialogs.h"
#include "windows/home_page.h"
#include "windows/info_window_designs.h"
#include "windows/info_window_texts.h"

namespace velmic {
namespace {

// Shows the real About and Help windows and compares their controls, fonts and behaviour with the
// designs they are built from. showAndRead() is the common path: the test's thread sits in the
// call that shows the window while a driver thread finds it, records it, runs an optional extra
// step, tries Esc and then closes it in the way asked for. Results may be read only after that
// function returns, when the driver has been joined. A bool picks the window throughout, true for
// About and false for Help. Separate tests cover the link, the Chinese letters and the loading of
// the program icon.
const design::WindowDesign& designOf(bool about) { return about ? aboutWindowDesign() : helpWindowDesign(); }

// The flag must fit the window the identifier is used on, since control names such as Label2 occur
// in both designs.
int idOf(bool about, const char* name) { return InfoWindow::controlId(designOf(about), name); }

// The About window's link: its colour, and the one it turns under the mouse.
COLORREF linkColour(bool hot) {
    // Label1 must carry both colours in the design, as they are dereferenced here.
    const design::ControlDesign& link = design::controlNamed(aboutWindowDesign(), "Label1");
    const design::Colour& colour = hot ? *link.hotColour : *link.colour;
    return RGB(colour.red, colour.green, colour.blue);
}

// A program icon the test can tell: a 32 x 32 icon of one colour.
HICON testIcon(int size) {
    // One bit for each pixel, so 32 x 32 takes 1024 / 8 = 128 bytes a mask. AND bits of 0 with XOR
    // bits of 1 make every pixel opaque white.
    std::vector<BYTE> andMask(static_cast<std::size_t>(size * size / 8), 0x00);
    std::vector<BYTE> xorMask(static_cast<std::size_t>(size * size / 8), 0xFF);
    return CreateIcon(GetModuleHandleW(nullptr), size, size, 1, 1, andMask.data(), xorMask.data());
}

struct ControlSeen {
    std::wstring text;
    RECT rect{};
};

struct WindowSeen {
    bool found = false;
    // Only good for comparing once showAndRead() has returned, because the window is gone by then.
    HWND window = nullptr;
    HWND owner = nullptr;
    RECT client{};
    bool centred = false;
    std::vector<ControlSeen> controls;  // in the design's order, by identifier
    bool iconSet = false;
    bool okFocused = false;
    bool openAfterEscape = false;
    bool closed = false;
};

// GetFocus tells only of the calling thread's own input, so the driver has to ask for the window's
// thread by its identifier.
HWND focusOf(DWORD thread) {
    GUITHREADINFO info{};
    // The call fails unless the size is set; info then stays zeroed and the focus comes back as
    // null.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus;
}

// A RECT holds edges and a design box holds a size, so the right and bottom edges are turned into
// width and height first.
bool same(const RECT& rect, const design::Rect& box) {
    return rect.left == box.left && rect.top == box.top && rect.right - rect.left == box.width &&
           rect.bottom - rect.top == box.height;
}

// Failure messages print these as numbers, from 0 for Ok to 3 for CloseBox.
enum class Closing { Ok, Enter, Space, CloseBox };

// Shows the window with the driver reading it, trying Esc, and closing it as closing says.
WindowSeen showAndRead(SystemDialogs& dialogs, bool about, Closing closing,
                       const std::function<void(HWND)>& extra = {}) {
    // Lives until this function returns, which is why the owner is compared here and not in the
    // tests.
    OwnerWindow owner;
    const DWORD thread = GetCurrentThreadId();
    const design::WindowDesign& designed = designOf(about);
    WindowSeen seen;
    {
        // Started before the window is shown, as the show call does not return until the window
        // closes; joined at the end of the block, before seen is used.
        DialogDriver driver([&] {
            const HWND window = waitForWindow(thread, utf16Text(designed.caption));
            seen.found = window != nullptr;
            if (window == nullptr) return;
            seen.window = window;
            seen.owner = GetWindow(window, GW_OWNER);
            GetClientRect(window, &seen.client);
            seen.centred = centredOnScreen(window);
            // Walks the design and not the window, so that seen.controls[i] belongs to
            // designed.controls[i].
            for (const design::ControlDesign& control : designed.controls) {
                const HWND made = GetDlgItem(window, idOf(about, control.name.c_str()));
                seen.controls.push_back({textOf(made), rectInParent(made)});
            }
            seen.iconSet = SendMessageW(GetDlgItem(window, idOf(about, "Image1")), STM_GETICON, 0, 0) != 0;
            const HWND ok = GetDlgItem(window, idOf(about, "Button1"));
            // Polled, because the window can be found before it has given the focus to its button.
            seen.okFocused = waitFor([&] { return focusOf(thread) == ok; }, 2000);
            // Runs on the driver's thread after the first reading, so changes it makes to the
            // window do not show in the positions recorded above.
            if (extra) extra(window);

            // Posted to the focused button so that the keys pass through the window's message
            // loop, where dialog keys are handled; sent ones would go straight to the button.
            PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageW(ok, WM_KEYUP, VK_ESCAPE, 0xC0010001);
            // Esc is expected to do nothing, so there is no event to wait for; this gives a window
            // that wrongly closes the time to do so.
            Sleep(300);
            seen.openAfterEscape = IsWindow(window) && IsWindowVisible(window);
            switch (closing) {
            case Closing::Ok:
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(idOf(about, "Button1"), BN_CLICKED),
                             reinterpret_cast<LPARAM>(ok));
                break;
            case Closing::Enter:
                PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                PostMessageW(ok, WM_KEYUP, VK_RETURN, 0xC01C0001);
                break;
            case Closing::Space:
                PostMessageW(ok, WM_KEYDOWN, VK_SPACE, 0x00390001);
                PostMessageW(ok, WM_KEYUP, VK_SPACE, 0xC0390001);
                break;
            case Closing::CloseBox: PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
            }
            seen.closed = waitFor([&] { return !IsWindow(window); }, 5000);
            // A window that stayed would keep the show call from returning and the test from
            // ending; closed remains false to report it.
            if (!seen.closed) EndDialog(window, 0);
        });
        if (about) {
            dialogs.showAbout(owner.handle());
        } else {
            dialogs.showHelp(owner.handle());
        }
    }
    EXPECT_EQ(seen.owner, owner.handle());
    return seen;
}

class InfoWindows : public ::testing::TestWithParam<bool> {};

// Every control of the design, where the design puts it: a label at its
// corner, as wide and high as designed or more where its face needs it.
TEST_P(InfoWindows, ShowTheirControlsWhereDesignedAt96Dpi) {
    const bool about = GetParam();
    const design::WindowDesign& designed = designOf(about);
    SystemDialogs dialogs(testIcon, {});
    const WindowSeen seen = showAndRead(dialogs, about, Closing::Ok);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.client.right, designed.client.width);
    EXPECT_EQ(seen.client.bottom, designed.client.height);
    EXPECT_TRUE(seen.centred);
    // Guards the loop, which uses one index for both lists.
    ASSERT_EQ(seen.controls.size(), designed.controls.size());
    for (std::size_t i = 0; i < designed.controls.size(); ++i) {
        const design::ControlDesign& control = designed.controls[i];
        const RECT& rect = seen.controls[i].rect;
        SCOPED_TRACE(control.name);
        EXPECT_EQ(seen.controls[i].text, utf16Text(control.caption));
        // A label may outgrow its design in width and height but not move; other controls must
        // match exactly.
        if (control.kind == design::ControlKind::Label) {
            EXPECT_EQ(rect.left, control.rect.left);
            EXPECT_EQ(rect.top, control.rect.top);
            EXPECT_GE(rect.right - rect.left, control.rect.width);
            EXPECT_GE(rect.bottom - rect.top, control.rect.height);
        } else {
            EXPECT_TRUE(same(rect, control.rect));
        }
    }
    EXPECT_TRUE(seen.iconSet);
    EXPECT_TRUE(seen.okFocused);
    EXPECT_TRUE(seen.closed);
}

TEST_P(InfoWindows, IgnoreEscAndCloseByEnterSpaceOrTheCloseBox) {
    SystemDialogs dialogs(testIcon, {});
    // Ok is left to the other tests. One SystemDialogs serves all three rounds, so the window is
    // also shown again after each way of closing.
    for (const Closing closing : {Closing::Enter, Closing::Space, Closing::CloseBox}) {
        const WindowSeen seen = showAndRead(dialogs, GetParam(), closing);
        ASSERT_TRUE(seen.found);
        EXPECT_TRUE(seen.openAfterEscape) << static_cast<int>(closing);
        EXPECT_TRUE(seen.closed) << static_cast<int>(closing);
    }
}

// Moved to a monitor at 144 dots per inch, a window takes its design scaled
// by 1.5: client area, controls and fonts.
TEST_P(InfoWindows, ScaleToTheMonitorsDpi) {
    const bool about = GetParam();
    const design::WindowDesign& designed = designOf(about);
    SystemDialogs dialogs(testIcon, {});
    RECT client{};
    std::vector<RECT> rects;
    std::vector<LONG> fontHeights;
    showAndRead(dialogs, about, Closing::Ok, [&](HWND window) {
        RECT suggested{};
        // The window's present frame is passed as the suggested one, so the larger size expected
        // below has to come from the design and not from the message.
        GetWindowRect(window, &suggested);
        // Sent, so the window has finished laying itself out again when the call returns and can
        // be measured at once.
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        GetClientRect(window, &client);
        for (const design::ControlDesign& control : designed.controls) {
            const HWND made = GetDlgItem(window, idOf(about, control.name.c_str()));
            rects.push_back(rectInParent(made));
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)), sizeof font, &font);
            fontHeights.push_back(font.lfHeight);
        }
    });
    // MulDiv rounds to the nearest whole number: 20 becomes 30, and 15, which gives 22.5, becomes
    // 23.
    const auto scaled = [](int value) { return MulDiv(value, 144, 96); };
    EXPECT_EQ(client.right, scaled(designed.client.width));
    EXPECT_EQ(client.bottom, scaled(designed.client.height));
    // Also stops the test when the window never came, since the callback then did not run and
    // rects is empty.
    ASSERT_EQ(rects.size(), designed.controls.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const design::ControlDesign& control = designed.controls[i];
        SCOPED_TRACE(control.name);
        EXPECT_EQ(rects[i].left, scaled(control.rect.left));
        EXPECT_EQ(rects[i].top, scaled(control.rect.top));
        if (control.kind == design::ControlKind::Label) {
            EXPECT_GE(rects[i].right - rects[i].left, scaled(control.rect.width));
            // A negative lfHeight asks for the height of the characters without the internal
            // leading: a design height of 12 pixels is expected as -18.
            EXPECT_EQ(fontHeights[i], -scaled(control.font->pixelHeight));
        } else {
            EXPECT_EQ(rects[i].right - rects[i].left, scaled(control.rect.width));
            EXPECT_EQ(rects[i].bottom - rects[i].top, scaled(control.rect.height));
        }
        // Buttons take the window's font, whereas each label has a font of its own in the design.
        if (control.kind == design::ControlKind::Button) {
            EXPECT_EQ(fontHeights[i], -scaled(designed.font.pixelHeight));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindows, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "About" : "Help"; });

TEST(AboutWindow, ClickingTheLinkOpensTheHomePageOwnedByTheWindow) {
    struct Opened {
        HWND owner;
        std::string address;
    };
    std::vector<Opened> opened;
    // Stands in for opening the address, so that the test can count the calls and see what they
    // were given.
    SystemDialogs dialogs(testIcon, [&](HWND owner, const std::string& address) {
        opened.push_back({owner, address});
    });
    const WindowSeen seen = showAndRead(dialogs, true, Closing::Ok, [](HWND window) {
        const HWND link = GetDlgItem(window, idOf(true, "Label1"));
        // Press and release at the same point inside the label make one click.
        PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        // Lets the posted click be handled before Esc and the closing follow.
        Sleep(300);
    });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].owner, seen.window);
    EXPECT_EQ(opened[0].address, homePageAddress());
}

// How many of the control's pixels are exactly colour.
int pixelsOf(HWND control, COLORREF colour) {
    RECT area{};
    GetClientRect(control, &area);
    const HDC dc = GetDC(control);
    int count = 0;
    for (int y = 0; y < area.bottom; ++y) {
        // Only exact matches count, so pixels blended by smoothed text are left out; the callers
        // therefore ask for more than 20 and not for a full count.
        for (int x = 0; x < area.right; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    }
    ReleaseDC(control, dc);
    return count;
}

POINT screenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

// The link turns red under the mouse, stays red over another label, turns
// blue over the window's background, and keeps its colour between shows.
TEST(AboutWindow, TheLinkTurnsRedUnderTheMouseAndBlueOverTheBackground) {
    SystemDialogs dialogs(testIcon, {});
    struct Step {
        POINT at;  // in the window's client area at 96 dpi
        COLORREF expected;
    };
    // Inside a label, near its left end, where its text is at any font.
    const auto inside = [](const char* name) {
        const design::Rect& rect = design::controlNamed(aboutWindowDesign(), name).rect;
        // A point 20 pixels from the label's left edge at half its height.
        return POINT{rect.left + 20, rect.top + rect.height / 2};
    };
    // The order matters: the second step shows that red outlasts leaving the link, the third needs
    // it red to see it turn blue, and the last leaves it red for the second showing.
    const std::vector<Step> steps = {{inside("Label1"), linkColour(true)},  // the link
                                     {inside("Label2"), linkColour(true)},  // the version label
                                     {{10, 10}, linkColour(false)},         // the background
                                     {inside("Label1"), linkColour(true)}};
    std::vector<bool> reached;
    const auto moveThrough = [&](HWND window) {
        const HWND link = GetDlgItem(window, idOf(true, "Label1"));
        for (const Step& step : steps) {
            const POINT point = screenPoint(window, step.at.x, step.at.y);
            // One pixel aside first, so that the next call really moves the pointer even if it
            // already stood on the point.
            SetCursorPos(point.x - 1, point.y);
            SetCursorPos(point.x, point.y);
            reached.push_back(waitFor([&] { return pixelsOf(link, step.expected) > 20; }, 3000));
        }
    };
    showAndRead(dialogs, true, Closing::Ok, moveThrough);
    const std::vector<bool> all(steps.size(), true);
    // If the window was not found, reached is empty and the comparison fails.
    EXPECT_EQ(reached, all);

    // Shown again, the link is as the mouse left it.
    bool stillRed = false;
    // Uses the same SystemDialogs as before and moves no mouse; the walk above ended on the link,
    // so red is expected.
    showAndRead(dialogs, true, Closing::Ok, [&](HWND window) {
        const HWND link = GetDlgItem(window, idOf(true, "Label1"));
        stillRed = waitFor([&] { return pixelsOf(link, linkColour(true)) > 20; }, 3000);
    });
    EXPECT_TRUE(stillRed);
}

}  // namespace
}  // namespace velmic

namespace velmic {
namespace {

// The Help window's Chinese titles are drawn with real letters: two
// different words do not come out as the same row of empty boxes.
TEST(HelpWindow, DrawsItsChineseTextsWithLettersNotBoxes) {
    SystemDialogs dialogs(testIcon, {});
    bool different = false;
    showAndRead(dialogs, false, Closing::Ok, [&](HWND window) {
        const auto font =
            reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(window, idOf(false, "Label2")), WM_GETFONT, 0, 0));
        // Drawn while the window is open, with the font its label really uses. The two titles need
        // the same number of letters, or rows of boxes would differ by length alone.
        different = drawn(font, utf16Text(texts::kHidingTitle)) != drawn(font, utf16Text(texts::kRecoveryTitle));
    });
    EXPECT_TRUE(different);
}

// The About and Help windows draw the program icon at the size the
// monitor's scale gives it, from velmic.exe's own resources.
TEST(ProgramIcon, IsLoadedAtTheSizeAskedFor) {
    const std::wstring program = utf16Text(VELMIC_PROGRAM);
    // Loaded as data, so the program's resources can be read without running any of its code.
    const HMODULE module =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    // A base size of 32 at scales of 100, 125, 150 and 200 per cent.
    for (const int size : {32, 40, 48, 64}) {
        const HICON icon = loadProgramIcon(module, size);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO parts{};
        ASSERT_TRUE(GetIconInfo(icon, &parts));
        BITMAP mask{};
        GetObjectW(parts.hbmMask, sizeof mask, &mask);
        // The width is checked because the mask of an icon without a colour bitmap is twice as
        // high but no wider.
        EXPECT_EQ(mask.bmWidth, size);
        // GetIconInfo hands over copies of both bitmaps, which the caller must delete; the colour
        // one is null for a black and white icon.
        if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
    }
    FreeLibrary(module);
    // The test program itself carries no icon: nothing, and no failure.
    EXPECT_EQ(programIcon(32), nullptr);
}

}  // namespace
}  // namespace velmic
