// The system's message box as the window shows it, read back from its controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "files/utf16.h"
#include "row_name.h"
#include "win32/system_dialogs.h"
#include "window_core/message_box.h"

namespace velmic {
namespace {

// Each row opens one box. errorIcon says whether exactly one icon is expected or none at all.
struct BoxCase {
    const char* name;
    MessageBoxSetup box;
    bool errorIcon;
};

// Filled by the driver's callback while the box is open and checked after it has closed. The
// defaults describe a box that was never found.
struct BoxSeen {
    bool found = false;
    HWND owner = nullptr;
    bool textShown = false;
    int icons = 0;
    std::vector<std::wstring> buttons;
    bool centred = false;
};

// SS_ICON is the value 3 within the type bits, not a flag of its own, so the style is masked
// first. A plain & would also match SS_RIGHT, which is 2.
bool showsAnIcon(HWND control) {
    const auto style = GetWindowLongPtrW(control, GWL_STYLE);
    return classOf(control) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(control) &&
           SendMessageW(control, STM_GETICON, 0, 0) != 0;
}

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxes, ShowTheirCaptionTextIconAndOneOkButtonCentred) {
    const BoxCase& row = GetParam();
    OwnerWindow owner;
    SystemDialogs dialogs(nullptr, {});
    // The box opens on the thread that calls showBox, so the id is taken here for the callback to
    // search by.
    const DWORD thread = GetCurrentThreadId();
    BoxSeen seen;
    {
        DialogDriver driver([&] {
            const HWND box = waitForWindow(thread, utf16Text(row.box.caption));
            seen.found = box != nullptr;
            if (box == nullptr) return;
            seen.owner = GetWindow(box, GW_OWNER);
            seen.textShown = descendantWithText(box, utf16Text(row.box.text)) != nullptr;
            for (HWND control : descendantsOf(box)) {
                if (showsAnIcon(control)) ++seen.icons;
                if (classOf(control) == L"Button" && IsWindowVisible(control)) seen.buttons.push_back(textOf(control));
            }
            seen.centred = centredOnScreen(box);
            // This click is what ends the box, so everything has to be read before it.
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        dialogs.showBox(owner.handle(), row.box);
    }
    // Stops here when no box came up, since the other fields would then hold only their defaults.
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, owner.handle());
    EXPECT_TRUE(seen.textShown);
    // Counted rather than tested for presence, so a second icon fails as well.
    EXPECT_EQ(seen.icons, row.errorIcon ? 1 : 0);
    EXPECT_EQ(seen.buttons, std::vector<std::wstring>{L"OK"});
    EXPECT_TRUE(seen.centred);
}

// The completion messages are Chinese: the box's face draws them with letters.
TEST(MessageBox, DrawsChineseWithLettersNotBoxes) {
    OwnerWindow owner;
    SystemDialogs dialogs(nullptr, {});
    const DWORD thread = GetCurrentThreadId();
    const MessageBoxSetup box = plainMessageBox("Velmic", "加密完毕");
    // Starts false, so the test also fails when the box never appears.
    bool different = false;
    {
        DialogDriver driver([&] {
            const HWND window = waitForWindow(thread, L"Velmic");
            if (window == nullptr) return;
            const HWND text = descendantWithText(window, utf16Text(box.text));
            const auto font = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
            // Both strings end in the same character, so a difference can only come from the first
            // one. A font without either character would draw the same box for both.
            different = drawn(font, L"\u52A0\u5BC6") != drawn(font, L"\u89E3\u5BC6");
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        dialogs.showBox(owner.handle(), box);
    }
    EXPECT_TRUE(different);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxes,
    ::testing::Values(BoxCase{"Plain", plainMessageBox("Velmic", "Message file is NOT Ready"), false},
                      BoxCase{"ChineseText", plainMessageBox("Velmic", "加密完毕！"), false},
                      BoxCase{"Error", errorBox("Velmic", "Bitmap image is not valid"), true},
                      BoxCase{"ErrorWithChineseName", errorBox("Velmic", "Cannot open 图片.bmp"), true}),
    test::rowName<BoxCase>);

}  // namespace
}  // namespace velmic
