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
#include "windows/info_window_texts.h"

namespace velmic {
namespace {

// left, top, width, height at 96 dots per inch.
struct Box {
    int left, top, width, height;
};

struct LabelRow {
    std::string text;
    Box box;  // the text may need more width or height than designed
};

struct WindowRow {
    const char* caption;
    SIZE client;
    std::vector<LabelRow> labels;
    std::vector<Box> lines;
    POINT icon;
    Box okButton;
};

WindowRow aboutRow() {
    return {texts::kAboutCaption,
            {325, 177},
            {{texts::kProgramName, {80, 8, 59, 24}},
             {aboutVersionLine(), {80, 37, 132, 19}},
             {texts::kRightsNotice, {80, 58, 212, 19}},
             {aboutEmailLine(), {80, 80, 194, 19}},
             {homePageAddress(), {80, 110, 137, 19}}},
            {{0, 106, 400, 2}},
            {26, 42},
            {128, 145, 75, 25}};
}

WindowRow helpRow() {
    return {texts::kHelpCaption,
            {447, 241},
            {{texts::kHidingTitle, {10, 5, 75, 17}},
             {texts::kHidingStep1, {64, 34, 263, 17}},
             {texts::kHidingStep2, {64, 56, 300, 17}},
             {texts::kHidingStep3, {64, 78, 337, 17}},
             {texts::kRecoveryTitle, {10, 117, 75, 17}},
             {texts::kRecoveryStep1, {64, 143, 368, 17}},
             {texts::kRecoveryStep2, {64, 167, 337, 17}}},
            {{-4, 24, 500, 2}, {0, 136, 500, 2}},
            {10, 50},
            {192, 201, 75, 25}};
}

// A program icon the test can tell: a 32 x 32 icon of one colour.
HICON testIcon(int size) {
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
    HWND window = nullptr;
    HWND owner = nullptr;
    RECT client{};
    bool centred = false;
    std::vector<ControlSeen> labels;  // in the design's order, by identifier
    std::vector<RECT> lines;
    RECT icon{};
    bool iconSet = false;
    ControlSeen ok;
    bool okFocused = false;
    bool openAfterEscape = false;
    bool closed = false;
};

HWND focusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus;
}

bool same(const RECT& rect, const Box& box) {
    return rect.left == box.left && rect.top == box.top && rect.right - rect.left == box.width &&
           rect.bottom - rect.top == box.height;
}

enum class Closing { Ok, Enter, Space, CloseBox };

// Shows the window with the driver reading it, trying Esc, and closing it as closing says.
WindowSeen showAndRead(SystemDialogs& dialogs, bool about, Closing closing,
                       const std::function<void(HWND)>& extra = {}) {
    OwnerWindow owner;
    const DWORD thread = GetCurrentThreadId();
    const WindowRow row = about ? aboutRow() : helpRow();
    WindowSeen seen;
    {
        DialogDriver driver([&] {
            const HWND window = waitForWindow(thread, utf16Text(row.caption));
            seen.found = window != nullptr;
            if (window == nullptr) return;
            seen.window = window;
            seen.owner = GetWindow(window, GW_OWNER);
            GetClientRect(window, &seen.client);
            seen.centred = centredOnScreen(window);
            for (std::size_t i = 0; i < row.labels.size(); ++i) {
                const HWND label = GetDlgItem(window, InfoWindow::kFirstLabelId + static_cast<int>(i));
                seen.labels.push_back({textOf(label), rectInParent(label)});
            }
            for (std::size_t i = 0; i < row.lines.size(); ++i)
                seen.lines.push_back(rectInParent(GetDlgItem(window, InfoWindow::kFirstLineId + static_cast<int>(i))));
            const HWND icon = GetDlgItem(window, InfoWindow::kIconId);
            seen.icon = rectInParent(icon);
            seen.iconSet = SendMessageW(icon, STM_GETICON, 0, 0) != 0;
            const HWND ok = GetDlgItem(window, IDOK);
            seen.ok = {textOf(ok), rectInParent(ok)};
            seen.okFocused = waitFor([&] { return focusOf(thread) == ok; }, 2000);
            if (extra) extra(window);

            PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            PostMessageW(ok, WM_KEYUP, VK_ESCAPE, 0xC0010001);
            Sleep(300);
            seen.openAfterEscape = IsWindow(window) && IsWindowVisible(window);
            switch (closing) {
            case Closing::Ok: PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); break;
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

TEST_P(InfoWindows, ShowTheirControlsWhereDesignedAt96Dpi) {
    const bool about = GetParam();
    const WindowRow row = about ? aboutRow() : helpRow();
    SystemDialogs dialogs(testIcon, {});
    const WindowSeen seen = showAndRead(dialogs, about, Closing::Ok);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.client.right, row.client.cx);
    EXPECT_EQ(seen.client.bottom, row.client.cy);
    EXPECT_TRUE(seen.centred);
    ASSERT_EQ(seen.labels.size(), row.labels.size());
    for (std::size_t i = 0; i < row.labels.size(); ++i) {
        const LabelRow& label = row.labels[i];
        const RECT& rect = seen.labels[i].rect;
        EXPECT_EQ(seen.labels[i].text, utf16Text(label.text));
        EXPECT_EQ(rect.left, label.box.left) << label.text;
        EXPECT_EQ(rect.top, label.box.top) << label.text;
        EXPECT_GE(rect.right - rect.left, label.box.width) << label.text;
        EXPECT_GE(rect.bottom - rect.top, label.box.height) << label.text;
    }
    ASSERT_EQ(seen.lines.size(), row.lines.size());
    for (std::size_t i = 0; i < row.lines.size(); ++i) EXPECT_TRUE(same(seen.lines[i], row.lines[i])) << "line " << i;
    EXPECT_TRUE(same(seen.icon, {row.icon.x, row.icon.y, 32, 32}));
    EXPECT_TRUE(seen.iconSet);
    EXPECT_EQ(seen.ok.text, utf16Text(texts::kOkButton));
    EXPECT_TRUE(same(seen.ok.rect, row.okButton));
    EXPECT_TRUE(seen.okFocused);
    EXPECT_TRUE(seen.closed);
}

TEST_P(InfoWindows, IgnoreEscAndCloseByEnterSpaceOrTheCloseBox) {
    SystemDialogs dialogs(testIcon, {});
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
    const WindowRow row = about ? aboutRow() : helpRow();
    SystemDialogs dialogs(testIcon, {});
    RECT client{};
    std::vector<RECT> labels;
    std::vector<LONG> fontHeights;
    RECT ok{};
    RECT icon{};
    showAndRead(dialogs, about, Closing::Ok, [&](HWND window) {
        RECT suggested{};
        GetWindowRect(window, &suggested);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        GetClientRect(window, &client);
        for (std::size_t i = 0; i < row.labels.size(); ++i) {
            const HWND label = GetDlgItem(window, InfoWindow::kFirstLabelId + static_cast<int>(i));
            labels.push_back(rectInParent(label));
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof font, &font);
            fontHeights.push_back(font.lfHeight);
        }
        ok = rectInParent(GetDlgItem(window, IDOK));
        icon = rectInParent(GetDlgItem(window, InfoWindow::kIconId));
    });
    const auto scaled = [](int value) { return MulDiv(value, 144, 96); };
    EXPECT_EQ(client.right, scaled(row.client.cx));
    EXPECT_EQ(client.bottom, scaled(row.client.cy));
    ASSERT_EQ(labels.size(), row.labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].left, scaled(row.labels[i].box.left)) << row.labels[i].text;
        EXPECT_EQ(labels[i].top, scaled(row.labels[i].box.top)) << row.labels[i].text;
        EXPECT_GE(labels[i].right - labels[i].left, scaled(row.labels[i].box.width)) << row.labels[i].text;
    }
    EXPECT_EQ(fontHeights.front(), -scaled(about ? 21 : 14));
    EXPECT_EQ(fontHeights.back(), -scaled(about ? 16 : 14));
    EXPECT_TRUE(same(ok, {scaled(row.okButton.left), scaled(row.okButton.top), scaled(row.okButton.width),
                          scaled(row.okButton.height)}));
    EXPECT_TRUE(same(icon, {scaled(row.icon.x), scaled(row.icon.y), 48, 48}));
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindows, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "About" : "Help"; });

TEST(AboutWindow, ClickingTheLinkOpensTheHomePageOwnedByTheWindow) {
    struct Opened {
        HWND owner;
        std::string address;
    };
    std::vector<Opened> opened;
    SystemDialogs dialogs(testIcon, [&](HWND owner, const std::string& address) {
        opened.push_back({owner, address});
    });
    const WindowSeen seen = showAndRead(dialogs, true, Closing::Ok, [](HWND window) {
        const HWND link = GetDlgItem(window, InfoWindow::kFirstLabelId + 4);
        PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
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
    const std::vector<Step> steps = {{{100, 118}, kHotLinkColour},  // the link
                                     {{100, 45}, kHotLinkColour},   // the version label
                                     {{10, 10}, kLinkColour},       // the background
                                     {{100, 118}, kHotLinkColour}};
    std::vector<bool> reached;
    const auto moveThrough = [&](HWND window) {
        const HWND link = GetDlgItem(window, InfoWindow::kFirstLabelId + 4);
        for (const Step& step : steps) {
            const POINT point = screenPoint(window, step.at.x, step.at.y);
            SetCursorPos(point.x - 1, point.y);
            SetCursorPos(point.x, point.y);
            reached.push_back(waitFor([&] { return pixelsOf(link, step.expected) > 20; }, 3000));
        }
    };
    showAndRead(dialogs, true, Closing::Ok, moveThrough);
    const std::vector<bool> all(steps.size(), true);
    EXPECT_EQ(reached, all);

    // Shown again, the link is as the mouse left it.
    bool stillRed = false;
    showAndRead(dialogs, true, Closing::Ok, [&](HWND window) {
        const HWND link = GetDlgItem(window, InfoWindow::kFirstLabelId + 4);
        stillRed = waitFor([&] { return pixelsOf(link, kHotLinkColour) > 20; }, 3000);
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
            reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(window, InfoWindow::kFirstLabelId), WM_GETFONT, 0, 0));
        different = drawn(font, utf16Text(texts::kHidingTitle)) != drawn(font, utf16Text(texts::kRecoveryTitle));
    });
    EXPECT_TRUE(different);
}

// The About and Help windows draw the program icon at the size the
// monitor's scale gives it, from velmic.exe's own resources.
TEST(ProgramIcon, IsLoadedAtTheSizeAskedFor) {
    const std::wstring program = utf16Text(VELMIC_PROGRAM);
    const HMODULE module =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    for (const int size : {32, 40, 48, 64}) {
        const HICON icon = loadProgramIcon(module, size);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO parts{};
        ASSERT_TRUE(GetIconInfo(icon, &parts));
        BITMAP mask{};
        GetObjectW(parts.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, size);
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
