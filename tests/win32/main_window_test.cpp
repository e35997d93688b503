// The main window as it starts, its menu, its keys and focus, and the
// default-button frame: the real window, driven through its messages.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/utf16.h"
#include "win32/main_menu.h"
#include "window_core/main_window_design.h"
#include "window_fixture.h"
#include "windows/home_page.h"

namespace velmic::test {
namespace {

using MainWindow = WindowTest;
using Stop = FocusStop;

std::wstring stopName(Stop stop) { return utf16Text(controlName(stop)); }

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives "left,top widthxheight" for failure messages. A RECT's right and bottom lie one past the
// last pixel, so plain differences are the size: {4, 8, 84, 33} becomes "4,8 80x25".
std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.right - rect.left) +
           "x" + std::to_string(rect.bottom - rect.top);
}

// Every control of the design, where the design puts it, as it starts.
TEST_F(MainWindow, ControlsAreTheDesigns) {
    const design::WindowDesign& design = mainWindowDesign();
    EXPECT_EQ(windowText(window()), utf16Text(design.caption));
    for (const design::ControlDesign& designed : design.controls) {
        SCOPED_TRACE(designed.name);
        const HWND control = GetDlgItem(window(), TFormMain::controlId(designed.name));
        ASSERT_EQ(control, form->control(designed.name));
        const design::Rect& rect = designed.rect;
        const RECT place{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
        EXPECT_TRUE(sameRect(placeInParent(control), place)) << describe(placeInParent(control));
        EXPECT_EQ(IsWindowVisible(control) != FALSE, designed.visible);
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, designed.enabled);
        if (designed.kind == design::ControlKind::BitmapButton) {
            EXPECT_EQ(windowText(control), utf16Text(designed.caption));
        }
        // The panels side by side, as they are drawn, the last to the right edge.
        if (designed.kind != design::ControlKind::StatusBar) continue;
        const int panels = static_cast<int>(designed.panels.size());
        int edges[8] = {};
        EXPECT_EQ(SendMessageW(control, SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)), panels);
        for (int i = 0; i < panels; ++i) {
            const design::StatusPanelDesign& panel = designed.panels[static_cast<std::size_t>(i)];
            wchar_t text[64] = {};
            SendMessageW(control, SB_GETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(text, utf16Text(panel.initialText));
            const RECT part = form->statusBar().panelRect(i);
            const int left = i == 0 ? 0 : form->statusBar().panelRect(i - 1).right;
            EXPECT_EQ(part.left, left);
            EXPECT_EQ(part.right - part.left, i + 1 < panels ? panel.width : rect.width - left) << i;
            EXPECT_EQ(part.bottom - part.top, rect.height);
        }
    }
    for (const Preview preview : {Preview::Image1, Preview::Image2, Preview::Image3}) {
        const design::ControlDesign& designed = design::controlNamed(design, controlName(preview));
        EXPECT_EQ(form->preview(preview).stretch(), designed.stretch) << designed.name;
    }
}

TEST_F(MainWindow, StartsCentredWithItsCaptionFrameAndClientArea) {
    RECT client{};
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, mainWindowDesign().client.width);
    EXPECT_EQ(client.bottom, mainWindowDesign().client.height);

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    const auto background =
        reinterpret_cast<INT_PTR>(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window(), GCLP_HBRBACKGROUND)));
    EXPECT_EQ(background, COLOR_BTNFACE + 1);

    RECT frame{};
    GetWindowRect(window(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    EXPECT_LE(std::abs((frame.left - area.left) - (area.right - frame.right)), 1) << describe(frame);
    EXPECT_LE(std::abs((frame.top - area.top) - (area.bottom - frame.bottom)), 1) << describe(frame);
}

TEST_F(MainWindow, ControlsUseTheFormFont) {
    const design::Font& designed = mainWindowDesign().font;
    for (const Stop stop : {Stop::BitBtnCarrier, Stop::BitBtnClose, Stop::StatusBar1}) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control(stop), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW described{};
        ASSERT_NE(GetObjectW(font, sizeof described, &described), 0);
        EXPECT_EQ(described.lfFaceName, utf16Text(designed.face));
        EXPECT_EQ(described.lfHeight, -designed.pixelHeight);
    }
}

TEST_F(MainWindow, StartUpActivationRecordsThePreviewBoxAndFocusesCarrier) {
    EXPECT_EQ(form->core().previewBoxWidth(), 257);
    EXPECT_EQ(form->core().previewBoxHeight(), 257);
    EXPECT_EQ(GetFocus(), control(Stop::BitBtnCarrier));
    EXPECT_EQ(form->core().runMode(), 0);
}

TEST_F(MainWindow, ShowsTheProgramIconInItsTitleBarAndInTheMiddlePreview) {
    // WM_GETICON hands out icons that the window still uses, so they are not destroyed in this
    // test.
    const auto big = reinterpret_cast<HICON>(SendMessageW(window(), WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(SendMessageW(window(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    ICONINFO parts{};
    ASSERT_TRUE(GetIconInfo(small, &parts));
    BITMAP colour{};
    GetObjectW(parts.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    // GetIconInfo makes new copies of both bitmaps, and the caller has to delete them.
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);

    // Image3 shows it at 32 x 32 in its middle.
    const PreviewControl& image3 = form->preview(Preview::Image3);
    EXPECT_EQ(image3.pictureWidth(), 32);
    EXPECT_EQ(image3.pictureHeight(), 32);
    // 225 / 2 rounds down to 112, so the icon covers pixels 112 to 143 both ways. The checks take
    // its first and last corner, then the pixels just outside at 111 and 144, which must show the
    // background.
    const int corner = (257 - 32) / 2;
    EXPECT_EQ(pixelAt(image3.handle(), corner, corner), kTestIconColour);
    EXPECT_EQ(pixelAt(image3.handle(), corner + 31, corner + 31), kTestIconColour);
    EXPECT_EQ(pixelAt(image3.handle(), corner - 1, corner), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(pixelAt(image3.handle(), corner + 32, corner + 31), GetSysColor(COLOR_BTNFACE));
}

// Reads the menu back, entry by entry, against the design's.
void expectMenu(HMENU menu, const std::vector<design::MenuEntry>& entries) {
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const design::MenuEntry& entry = entries[i];
        SCOPED_TRACE(entry.name);
        wchar_t caption[128] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = caption;
        item.cch = 128;
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item));
        EXPECT_EQ((item.fType & MFT_SEPARATOR) != 0, entry.kind == design::MenuEntry::Kind::Separator);
        EXPECT_EQ(utf8Of(caption), entry.caption);
        EXPECT_EQ(item.wID, menuCommand(entry.name));
        EXPECT_EQ((item.fState & MFS_DISABLED) == 0, entry.enabled);
        EXPECT_EQ((item.fState & MFS_CHECKED) != 0, entry.checked.value_or(false));
        EXPECT_EQ(item.hSubMenu != nullptr, entry.kind == design::MenuEntry::Kind::Submenu);
        if (item.hSubMenu != nullptr) expectMenu(item.hSubMenu, entry.entries);
    }
}

TEST_F(MainWindow, MenuIsTheDesigns) {
    const HMENU bar = GetMenu(window());
    ASSERT_NE(bar, nullptr);
    expectMenu(bar, mainWindowDesign().menu);
}

// Every item with a check mark keeps it, chosen once or twice, and does nothing.
TEST_F(MainWindow, EncryptOptionsKeepTheirCheckMarksAndDoNothing) {
    const HMENU bar = GetMenu(window());
    int marked = 0;
    for (const design::MenuEntry* entry : design::menuEntries(mainWindowDesign())) {
        if (!entry->checked) continue;
        ++marked;
        const UINT command = menuCommand(entry->name);
        for (int i = 0; i < 2; ++i) {
            choose(command);
            EXPECT_EQ((GetMenuState(bar, command, MF_BYCOMMAND) & MF_CHECKED) != 0, *entry->checked) << entry->name;
        }
    }
    EXPECT_GT(marked, 0);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_EQ(dialogs.aboutShown + dialogs.helpShown, 0);
}

TEST_F(MainWindow, MenuItemsForwardToTheCommandsAndDisabledOnesDoNothing) {
    choose(menuCommand("Message1"));
    choose(menuCommand("Run1"));
    EXPECT_TRUE(dialogs.fileDialogs.empty());

    dialogs.answers.push_back(writeBmp("clean.bmp"));
    choose(menuCommand("Carrier1"));
    dialogs.answers.push_back(writeFile("message.txt", patternBytes(10)));
    choose(menuCommand("Message1"));
    dialogs.answers.push_back(std::nullopt);
    choose(menuCommand("Run1"));

    std::vector<std::string> titles;
    for (const auto& call : dialogs.fileDialogs) {
        titles.push_back(call.title);
        EXPECT_EQ(call.owner, window());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Please select a BMP file", "Please select a file which you want to encrypt",
                                        "Please save the encrypted BMP file"}));
    EXPECT_EQ(panel(2), L"Message Size: 10");
    EXPECT_EQ(boxes(), std::vector<std::string>{plainBox("CarrierSave file is NOT Ready")});
    EXPECT_EQ(dialogs.boxOwners, std::vector<HWND>{window()});
}

TEST_F(MainWindow, HelpMenuShowsHelpAboutAndOpensTheHomePage) {
    choose(menuCommand("VelmicHelp1"));
    EXPECT_EQ(dialogs.helpShown, 1);
    choose(menuCommand("About1"));
    EXPECT_EQ(dialogs.aboutShown, 1);
    EXPECT_TRUE(opened.empty());
    choose(menuCommand("HomePage1"));
    EXPECT_EQ(opened, (std::vector<std::pair<HWND, std::string>>{{window(), homePageAddress()}}));
}

TEST_F(MainWindow, EveryWayOfClosingClosesTheWindow) {
    const struct {
        const char* way;
        std::function<void(WindowTest&)> close;
    } rows[] = {
        {"Exit1 menu item", [](WindowTest& t) { SendMessageW(t.form->handle(), WM_COMMAND, menuCommand("Exit1"), 0); }},
        {"BitBtnClose button", [](WindowTest& t) { SendMessageW(t.form->control(Stop::BitBtnClose), BM_CLICK, 0, 0); }},
        {"Alt+E", [](WindowTest&) { SendMessageW(GetFocus(), WM_SYSCHAR, L'e', 1 << 29); }},
        {"Enter on the focused Exit button",
         [](WindowTest& t) {
             SetFocus(t.form->control(Stop::BitBtnClose));
             SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
         }},
        {"the title bar's close box",
         [](WindowTest& t) { SendMessageW(t.form->handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        if (!form) SetUp();
        ASSERT_TRUE(form->open());
        row.close(*this);
        pumpWaiting();
        EXPECT_FALSE(form->open());
        form.reset();
    }
}

// The program icon's calls, for a start that fails at one of them.
int iconCalls = 0;
// Counts from 1. 0 means no failure, because iconCalls is already at least 1 when the two are
// compared.
int failingIconCall = 0;

HICON iconThatFails(int size) {
    if (++iconCalls == failingIconCall) throw std::runtime_error("no icon");
    return testProgramIcon(size);
}

bool quitWaits() {
    MSG quit;
    // Removing the message keeps it from being found again by a later check.
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// The program shows a failed start in a box, which a waiting quit message
// would close at once; the end of a window made whole ends the program.
TEST_F(MainWindow, OnlyTheEndOfAWholeWindowEndsTheProgram) {
    // The fixture's own window is whole, so its end asks the program to quit. That message must be
    // out of the queue before the first check below.
    form.reset();
    pumpWaiting();
    // The middle preview's icon, then the title bar's large and small ones.
    for (const int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        iconCalls = 0;
        failingIconCall = failing;
        // The constructor itself throws, so no form ever exists, and whatever it had created by
        // then must go without posting a quit message.
        EXPECT_THROW(TFormMain(dialogs, files, pictures, {}, &iconThatFails, "Velmic"), std::runtime_error);
        EXPECT_FALSE(quitWaits());
    }
    iconCalls = 0;
    failingIconCall = 0;
    auto whole = std::make_unique<TFormMain>(dialogs, files, pictures, LinkOpener{}, &iconThatFails, "Velmic");
    // Confirms that the list of failing calls above covers each icon the constructor asks for.
    EXPECT_EQ(iconCalls, 3);
    EXPECT_FALSE(quitWaits());
    whole.reset();
    EXPECT_TRUE(quitWaits());
}

TEST_F(MainWindow, LaterActivationsLeaveThePreviewBoxAsItWas) {
    chooseCarrier(writeBmp("wide.bmp", {512, 256}));
    RECT image1{};
    GetClientRect(form->preview(Preview::Image1).handle(), &image1);
    EXPECT_EQ(image1.right, 257);
    // The 512 x 256 picture is scaled to the width of the box: 257 * 256 / 512 = 128.5, cut to
    // 128.
    EXPECT_EQ(image1.bottom, 128);
    // Sent while Image1 is only 128 high. If this activation recorded the size again, the box
    // would shrink to 257 x 128 and later pictures would be fitted to that.
    SendMessageW(window(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(form->core().previewBoxWidth(), 257);
    EXPECT_EQ(form->core().previewBoxHeight(), 257);
    chooseCarrier(writeBmp("small.bmp", {100, 80}));
    GetClientRect(form->preview(Preview::Image1).handle(), &image1);
    // A picture smaller than the box gets the full 257 x 257 back, not the 128 height left by the
    // wide one.
    EXPECT_EQ(image1.right, 257);
    EXPECT_EQ(image1.bottom, 257);
}

// The focus after each press of the key, from where it is.
std::vector<std::wstring> walk(WindowTest& test, const TFormMain& form, WPARAM virtualKey, int presses,
                               void (WindowTest::*press)(WPARAM, HWND)) {
    std::vector<std::wstring> visited;
    for (int i = 0; i < presses; ++i) {
        (test.*press)(virtualKey, nullptr);
        // Stays "?" when the focus is on none of the known stops, so a lost focus shows up in the
        // compared list.
        std::wstring name = L"?";
        for (const Stop stop : kFocusStops) {
            if (form.control(stop) == GetFocus()) name = stopName(stop);
        }
        visited.push_back(name);
    }
    return visited;
}

TEST_F(MainWindow, TabGoesRoundTheButtonsAndArrowsAlsoStopOnPanelsAndTheStatusBar) {
    using Names = std::vector<std::wstring>;
    const auto keys = [this](WPARAM virtualKey, int presses) {
        return walk(*this, *form, virtualKey, presses, &WindowTest::key);
    };
    // The walk starts on BitBtnCarrier, and each expectation goes on from where the last one
    // ended. With Run and Message disabled, Tab has only two buttons to alternate between.
    EXPECT_EQ(keys(VK_TAB, 3), (Names{L"BitBtnClose", L"BitBtnCarrier", L"BitBtnClose"}));
    // Five stops are enabled, so five presses make one full round and end on BitBtnClose again.
    // The steps back then pass over the disabled Run and wrap to the status bar.
    EXPECT_EQ(keys(VK_RIGHT, 5), (Names{L"BitBtnCarrier", L"Panel1", L"Panel2", L"StatusBar1", L"BitBtnClose"}));
    EXPECT_EQ(keys(VK_LEFT, 2), (Names{L"StatusBar1", L"Panel2"}));
    EXPECT_EQ(keys(VK_UP, 1), (Names{L"Panel1"}));

    // A carrier enables Run and Message, so the Tab round grows from two buttons to four.
    chooseCarrier(writeBmp("clean.bmp"));
    SetFocus(control(Stop::BitBtnRun));
    EXPECT_EQ(keys(VK_TAB, 4), (Names{L"BitBtnClose", L"BitBtnCarrier", L"BitBtnMessage", L"BitBtnRun"}));
    holdShift(true);
    EXPECT_EQ(keys(VK_TAB, 1), (Names{L"BitBtnMessage"}));
    // Shift must be let go before the arrow keys are tried, or it would stay held for the keys
    // that follow.
    holdShift(false);
    EXPECT_EQ(keys(VK_DOWN, 2), (Names{L"Panel1", L"Panel2"}));
}

TEST_F(MainWindow, EnterAndSpacePressTheFocusedButton) {
    for (const WPARAM virtualKey : {VK_RETURN, VK_SPACE}) {
        dialogs.fileDialogs.clear();
        // On the second pass this also shows that a cancelled dialog gives the focus back to the
        // button.
        ASSERT_EQ(GetFocus(), control(Stop::BitBtnCarrier));
        dialogs.answers.push_back(std::nullopt);
        key(virtualKey);
        ASSERT_EQ(dialogs.fileDialogs.size(), 1u) << virtualKey;
        EXPECT_EQ(dialogs.fileDialogs.front().title, "Please select a BMP file");
    }
}

TEST_F(MainWindow, EnterOnALinePanelOrTheStatusBarPressesRun) {
    SetFocus(control(Stop::Panel1));
    key(VK_RETURN);
    EXPECT_TRUE(dialogs.fileDialogs.empty());  // Run is disabled

    chooseCarrier(writeBmp("clean.bmp"));
    SetFocus(control(Stop::StatusBar1));
    dialogs.answers.push_back(std::nullopt);
    key(VK_RETURN);
    EXPECT_EQ(dialogs.fileDialogs.back().title, "Please save the encrypted BMP file");
    // No message file was chosen in this test, and that is reported ahead of the save file that
    // was not given either.
    EXPECT_EQ(boxes(), std::vector<std::string>{plainBox("Message file is NOT Ready")});
}

// The buttons drawn with the dark default-button frame, read from the
// screen: their outermost pixel in the frame's colour.
std::vector<std::wstring> framedButtons(const TFormMain& form) {
    std::vector<std::wstring> framed;
    for (const Stop stop : {Stop::BitBtnRun, Stop::BitBtnClose, Stop::BitBtnCarrier, Stop::BitBtnMessage}) {
        const HWND button = form.control(stop);
        RECT size{};
        GetClientRect(button, &size);
        const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
        // Samples the middle of the left edge and the middle of the top edge, for Run at 80 x 25
        // the pixels 0,12 and 40,0. Both must match, so one dark pixel by chance does not count as
        // a frame.
        if (pixelAt(button, 0, size.bottom / 2) == frame && pixelAt(button, size.right / 2, 0) == frame) {
            framed.push_back(stopName(stop));
        }
    }
    return framed;
}

TEST_F(MainWindow, DefaultFrameIsOnTheButtonEnterPresses) {
    using Names = std::vector<std::wstring>;
    const auto walkAround = [this](const char* state) {
        // Seven presses visit every stop once when Run and Message are enabled. While they are
        // disabled only five stops remain, and the walk goes on into a second round.
        for (int step = 0; step < 7; ++step) {
            key(VK_RIGHT);
            // Stays empty when the focus is off the buttons and Run is disabled: Enter then
            // presses nothing, and no button may carry the frame.
            Names expected;
            Stop focus = Stop::StatusBar1;
            for (const Stop stop : kFocusStops) {
                if (control(stop) == GetFocus()) focus = stop;
            }
            if (isButton(focus)) {
                expected = {stopName(focus)};
            } else if (IsWindowEnabled(control(Stop::BitBtnRun))) {
                expected = {L"BitBtnRun"};
            }
            EXPECT_EQ(framedButtons(*form), expected) << state << ", focus on " << utf8Of(stopName(focus));
        }
    };
    EXPECT_EQ(framedButtons(*form), Names{L"BitBtnCarrier"});
    walkAround("Run disabled");
    chooseCarrier(writeBmp("clean.bmp"));
    walkAround("Run enabled");
    SetFocus(control(Stop::StatusBar1));
    EXPECT_EQ(framedButtons(*form), Names{L"BitBtnRun"});
    SetFocus(control(Stop::BitBtnClose));
    EXPECT_EQ(framedButtons(*form), Names{L"BitBtnClose"});
}

TEST_F(MainWindow, FrameAndFocusStayWhileAnotherWindowIsActive) {
    // Enables Run and Message, which both rows need: Run takes the frame while Panel2 has the
    // focus, and Message must be able to take the focus.
    chooseCarrier(writeBmp("clean.bmp"));
    const struct {
        Stop focus;
        const wchar_t* framed;
    } rows[] = {{Stop::Panel2, L"BitBtnRun"}, {Stop::BitBtnMessage, L"BitBtnMessage"}};
    for (const auto& row : rows) {
        SetFocus(control(row.focus));
        ASSERT_EQ(framedButtons(*form), std::vector<std::wstring>{row.framed});
        // A window the main window owns takes the focus, as a box does.
        const HWND other = CreateWindowExW(0, L"BUTTON", L"Ok", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 120, 80,
                                           window(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(other, nullptr);
        SetActiveWindow(other);
        SetFocus(other);
        // Pending paint messages must run before the frames are read back as pixels.
        pumpWaiting();
        EXPECT_EQ(GetFocus(), other);
        EXPECT_EQ(framedButtons(*form), std::vector<std::wstring>{row.framed});
        DestroyWindow(other);
        SetActiveWindow(window());
        pumpWaiting();
        // The test activates the main window but does not set the focus, so the window has to
        // remember the control that had it and restore it.
        EXPECT_EQ(GetFocus(), control(row.focus));
        EXPECT_EQ(framedButtons(*form), std::vector<std::wstring>{row.framed});
    }
}

TEST_F(MainWindow, LinePanelsAreDrawnAsLoweredLines) {
    // Both panels are two pixels high, so row 0 is the whole upper edge and row 1 the whole lower
    // one. Column 100 is well away from the ends, where the side edges of the bevel are drawn.
    for (const Stop stop : {Stop::Panel1, Stop::Panel2}) {
        const HWND line = control(stop);
        // A lowered outer bevel: shadow along the top, light along the bottom.
        EXPECT_EQ(pixelAt(line, 100, 0), GetSysColor(COLOR_BTNSHADOW)) << utf8Of(stopName(stop));
        EXPECT_EQ(pixelAt(line, 100, 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << utf8Of(stopName(stop));
    }
}

}  // namespace
}  // namespace velmic::test
