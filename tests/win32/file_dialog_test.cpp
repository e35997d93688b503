// The common file dialogs shown for real and answered through their controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <dlgs.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "dialog_driver.h"
#include "files/utf16.h"
#include "row_name.h"
#include "win32/system_dialogs.h"
#include "window_core/file_dialog.h"

namespace velmic {
namespace {

const std::vector<std::wstring> kPictureTypes = {L"All (*.bmp *.ico *.emf *.wmf)", L"Bitmaps (*.bmp)", L"Icons (*.ico)",
                                                 L"Enhanced Metafiles (*.emf)", L"Metafiles (*.wmf)"};

std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(
            static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

void press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Waits for the dialog to close; one that stays (asking a question of its
// own) is cancelled with everything it opened, so that the test goes on.
bool closes(DWORD thread, HWND dialog) {
    if (waitFor([&] { return !IsWindow(dialog); }, 5000)) return true;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM) {
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        0);
    return false;
}

// What the driver saw of a dialog.
struct SeenDialog {
    bool found = false;
    HWND owner = nullptr;
    std::vector<std::wstring> types;
    std::wstring initialName;
    bool centred = false;
    RECT frame{};
    bool closed = false;
};

// Shows the dialog; the driver reads it, types name into it (when given)
// and presses OK, or Cancel without a name.
std::optional<std::string> answer(HWND owner, const FileDialogSetup& setup, const std::string& initialName,
                                  const std::optional<std::wstring>& name, SeenDialog& seen) {
    SystemDialogs dialogs(nullptr, {});
    const DWORD thread = GetCurrentThreadId();
    std::optional<std::string> chosen;
    {
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, utf16Text(setup.title));
            seen.found = dialog != nullptr;
            if (dialog == nullptr) return;
            seen.owner = GetWindow(dialog, GW_OWNER);
            seen.types = comboItems(GetDlgItem(dialog, cmb1));
            seen.initialName = textOf(GetDlgItem(dialog, cmb13));
            // Placed once the dialog has laid itself out, just after it shows.
            seen.centred = waitFor([&] { return centredOnScreen(dialog); }, 2000);
            GetWindowRect(dialog, &seen.frame);
            if (name) SetWindowTextW(GetDlgItem(dialog, cmb13), name->c_str());
            press(dialog, name ? IDOK : IDCANCEL);
            seen.closed = closes(thread, dialog);
        });
        chosen = dialogs.runFileDialog(owner, setup, initialName);
    }
    return chosen;
}

std::string windowsName(const test::ScratchDir& folder, const std::string& name) { return folder.path() + "\\" + name; }

struct DialogCase {
    const char* name;
    FileDialogSetup setup;
    std::vector<std::wstring> types;
    std::wstring typed;
    std::string returned;  // in the folder the dialog opened in
};

void PrintTo(const DialogCase& row, std::ostream* out) { *out << row.name; }

class FileDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(FileDialogs, ShowTheirTitleTypesAndNameAndReturnTheTypedName) {
    const DialogCase& row = GetParam();
    test::ScratchDir folder;
    test::writeFileBytes(windowsName(folder, "existing.bmp"), test::makeBmp({}));
    OwnerWindow owner;
    SeenDialog seen;
    const auto chosen = answer(owner.handle(), row.setup, windowsName(folder, "start.bmp"), row.typed, seen);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, owner.handle());
    EXPECT_EQ(seen.types, row.types);
    EXPECT_EQ(seen.initialName, L"start.bmp");
    EXPECT_TRUE(seen.centred) << seen.frame.left << "," << seen.frame.top << "," << seen.frame.right << ","
                              << seen.frame.bottom;
    EXPECT_TRUE(seen.closed) << "the dialog asked something before closing";
    EXPECT_EQ(chosen, windowsName(folder, row.returned));
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, FileDialogs,
    ::testing::Values(
        // Nothing demands that a typed name exists.
        DialogCase{"OpenPictureTakesAMissingName", openPictureDialogSetup(), kPictureTypes, L"absent.bmp",
                   "absent.bmp"},
        DialogCase{"OpenTakesAMissingName", openDialogSetup(), {}, L"absent.dat", "absent.dat"},
        DialogCase{"SavePictureAddsTheSuffix", savePictureDialogSetup(), kPictureTypes, L"result", "result.bmp"},
        DialogCase{"SavePictureKeepsASuffixTyped", savePictureDialogSetup(), kPictureTypes, L"result.bmp",
                   "result.bmp"},
        DialogCase{"SaveAddsNothing", saveDialogSetup(), {}, L"result", "result"},
        // No overwrite question.
        DialogCase{"SavePictureReplacesWithoutAsking", savePictureDialogSetup(), kPictureTypes, L"existing.bmp",
                   "existing.bmp"},
        DialogCase{"SaveTakesAChineseName", saveDialogSetup(), {}, L"\u7ED3\u679C.dat", "结果.dat"}),
    test::rowName<DialogCase>);

TEST(FileDialog, CancelledGivesNothing) {
    test::ScratchDir folder;
    OwnerWindow owner;
    for (const FileDialogSetup& setup : {openPictureDialogSetup(), saveDialogSetup()}) {
        SeenDialog seen;
        EXPECT_EQ(answer(owner.handle(), setup, windowsName(folder, "start.bmp"), std::nullopt, seen), std::nullopt)
            << setup.title;
        EXPECT_TRUE(seen.found && seen.closed) << setup.title;
    }
}

struct StaleCase {
    const char* name;
    std::string initialName;  // in the scratch folder
};

class StaleInitialName : public ::testing::TestWithParam<StaleCase> {};

// A name the dialog cannot start with must not keep it from opening.
TEST_P(StaleInitialName, StillOpensTheDialog) {
    test::ScratchDir folder;
    OwnerWindow owner;
    SeenDialog seen;
    const std::string typed = windowsName(folder, "chosen.dat");
    const auto chosen =
        answer(owner.handle(), openDialogSetup(), windowsName(folder, GetParam().initialName), utf16Text(typed), seen);
    EXPECT_TRUE(seen.found && seen.closed);
    EXPECT_EQ(chosen, typed);
}

INSTANTIATE_TEST_SUITE_P(Names, StaleInitialName,
                         ::testing::Values(StaleCase{"FolderGone", "gone\\start.bmp"},
                                           StaleCase{"CharactersWindowsRefuses", "a<b>|c.bmp"},
                                           StaleCase{"NotUtf8", "\xff\xfe.bmp"}),
                         test::rowName<StaleCase>);

}  // namespace
}  // namespace velmic
