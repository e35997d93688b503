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

// Runs the real open and save dialogs on the test's thread while a DialogDriver thread finds each
// by its caption, reads it, types a name and presses a button. The call that shows a dialog does
// not return until the dialog has closed, so the driver has to be started before it. What the
// driver sees goes into a struct that the test checks only after the driver has been joined at the
// end of an inner block. The tests cover the names returned, the question before replacing a file,
// cancelling, and starting names the dialog cannot use.
const std::vector<std::wstring> kPictureTypes = {L"All (*.bmp *.ico *.emf *.wmf)", L"Bitmaps (*.bmp)", L"Icons (*.ico)",
                                                 L"Enhanced Metafiles (*.emf)", L"Metafiles (*.wmf)"};

// Reads the entries one by one through messages; a count of zero or an error value below it gives
// an empty list.
std::vector<std::wstring> comboItems(HWND combo) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length reported leaves out the closing null, so one more place is made for it and
        // then cut off again: "Bitmaps (*.bmp)" has 15 characters, is read into 16 and is resized
        // to 15.
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        item.resize(
            static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

// Posted, not sent: the press may open a question box with a message loop of its own, and a sent
// message would hold the driver until that box closed, though the driver is the one who must
// answer it.
void press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// Waits for the dialog to close; one that stays (asking a question of its
// own) is cancelled with everything it opened, so that the test goes on.
bool closes(DWORD thread, HWND dialog) {
    // The usual way out: the dialog is gone within five seconds of the button.
    if (waitFor([&] { return !IsWindow(dialog); }, 5000)) return true;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM) {
            // Only visible windows that have an owner are closed, so a top-level window without
            // one is left standing. Returning TRUE keeps the enumeration going to the thread's
            // other windows.
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        0);
    // False even if the closing messages then work, so that the caller learns the button alone was
    // not enough.
    return false;
}

// What the driver saw of a dialog.
struct SeenDialog {
    // Stays false, with the other defaults, when the driver gives up waiting for the dialog.
    bool found = false;
    HWND owner = nullptr;
    std::vector<std::wstring> types;
    std::wstring initialName;
    bool centred = false;
    // Kept for the failure message when the dialog is not centred.
    RECT frame{};
    bool closed = false;
};

// Shows the dialog; the driver reads it, types name into it (when given)
// and presses OK, or Cancel without a name.
std::optional<std::string> answer(HWND owner, const FileDialogSetup& setup, const std::string& initialName,
                                  const std::optional<std::wstring>& name, SeenDialog& seen) {
    SystemDialogs dialogs(nullptr, {});
    // Taken here on the test's thread, which will own the dialog; asked inside the driver, it
    // would name the driver's own thread.
    const DWORD thread = GetCurrentThreadId();
    std::optional<std::string> chosen;
    {
        // The inner block joins the driver before chosen is returned and before the caller reads
        // seen, so the two threads do not touch seen at once.
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, utf16Text(setup.title));
            seen.found = dialog != nullptr;
            if (dialog == nullptr) return;
            seen.owner = GetWindow(dialog, GW_OWNER);
            seen.types = comboItems(GetDlgItem(dialog, cmb1));
            // Read before the typed name replaces it.
            seen.initialName = textOf(GetDlgItem(dialog, cmb13));
            // Placed once the dialog has laid itself out, just after it shows.
            seen.centred = waitFor([&] { return centredOnScreen(dialog); }, 2000);
            GetWindowRect(dialog, &seen.frame);
            if (name) SetWindowTextW(GetDlgItem(dialog, cmb13), name->c_str());
            press(dialog, name ? IDOK : IDCANCEL);
            seen.closed = closes(thread, dialog);
        });
        // Sits in the dialog's message loop until the driver's button press ends it.
        chosen = dialogs.runFileDialog(owner, setup, initialName);
    }
    return chosen;
}

std::string windowsName(const test::ScratchDir& folder, const std::string& name) { return folder.path() + "\\" + name; }

// typed is what goes into the name box and returned is the bare file name expected back, to which
// the test adds the scratch folder. Empty types stand for a dialog that offers no file types.
struct DialogCase {
    const char* name;
    FileDialogSetup setup;
    std::vector<std::wstring> types;
    std::wstring typed;
    std::string returned;  // in the folder the dialog opened in
};

// GoogleTest finds this by the row's type, so it has to stay in the same namespace as DialogCase;
// failures then show the row's name.
void PrintTo(const DialogCase& row, std::ostream* out) { *out << row.name; }

class FileDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(FileDialogs, ShowTheirTitleTypesAndNameAndReturnTheTypedName) {
    const DialogCase& row = GetParam();
    test::ScratchDir folder;
    // Needed by the row that opens an existing name; start.bmp is deliberately not made.
    test::writeFileBytes(windowsName(folder, "existing.bmp"), test::makeBmp({}));
    OwnerWindow owner;
    SeenDialog seen;
    const auto chosen = answer(owner.handle(), row.setup, windowsName(folder, "start.bmp"), row.typed, seen);
    // Stops here if no dialog came, since the rest of seen would hold only defaults.
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, owner.handle());
    EXPECT_EQ(seen.types, row.types);
    // The dialog gets a full path but shows only its file part; the folder part decides where a
    // bare typed name ends up.
    EXPECT_EQ(seen.initialName, L"start.bmp");
    EXPECT_TRUE(seen.centred) << seen.frame.left << "," << seen.frame.top << "," << seen.frame.right << ","
                              << seen.frame.bottom;
    EXPECT_TRUE(seen.closed) << "the dialog asked something before closing";
    EXPECT_EQ(chosen, windowsName(folder, row.returned));
}

// The rows set the suffix rules side by side: for a picture "result" gains ".bmp" and "result.bmp"
// does not gain a second one, while the plain save dialog returns "result" as typed. The last row
// types UTF-16 and expects UTF-8 back.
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
        // An open dialog replaces nothing, so it asks nothing of an existing name.
        DialogCase{"OpenTakesAnExistingName", openDialogSetup(), {}, L"existing.bmp", "existing.bmp"},
        DialogCase{"SaveTakesAChineseName", saveDialogSetup(), {}, L"\u7ED3\u679C.dat", "结果.dat"}),
    test::rowName<DialogCase>);

// The visible window the dialog's question box is, owned by the dialog;
// nullptr when none came.
HWND waitForQuestion(DWORD thread, HWND dialog) {
    // The enumeration callback cannot capture, so the dialog to look for and the window found
    // travel through its LPARAM.
    struct Search {
        HWND dialog;
        HWND found;
    } search{dialog, nullptr};
    waitFor([&] {
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM data) -> BOOL {
                auto* looking = reinterpret_cast<Search*>(data);
                if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == looking->dialog) looking->found = window;
                // FALSE ends the enumeration at the first match; the next poll starts a new one if
                // there was none.
                return looking->found == nullptr;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

// What a question box says: its static texts joined.
std::wstring questionText(HWND box) {
    std::wstring text;
    for (HWND control : descendantsOf(box))
        if (classOf(control) == L"Static") text += textOf(control);
    return text;
}

struct ReplaceCase {
    const char* name;
    FileDialogSetup setup;
    std::wstring typed;  // the existing file's name, once the dialog adds its suffix
};

void PrintTo(const ReplaceCase& row, std::ostream* out) { *out << row.name; }

// Each row ends up naming the existing file, so that pressing OK has something to ask about.
class ReplacingAFile : public ::testing::TestWithParam<ReplaceCase> {};

// OK on an existing name asks first; No leaves the dialog open with the name
// in it, and Yes then takes it.
TEST_P(ReplacingAFile, AsksAndNoKeepsTheDialogOpen) {
    const ReplaceCase& row = GetParam();
    test::ScratchDir folder;
    const std::string existing = windowsName(folder, "existing.bmp");
    test::writeFileBytes(existing, test::makeBmp({}));
    OwnerWindow owner;
    SystemDialogs dialogs(nullptr, {});
    // The dialog's thread, noted before the driver starts on another one.
    const DWORD thread = GetCurrentThreadId();
    struct {
        bool found = false;
        std::vector<std::wstring> questions;
        bool openAfterNo = false;
        std::wstring nameAfterNo;
        bool closed = false;
    } seen;
    std::optional<std::string> chosen;
    {
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, utf16Text(row.setup.title));
            seen.found = dialog != nullptr;
            if (dialog == nullptr) return;
            // Kept so that the same box can be read again after No.
            const HWND name = GetDlgItem(dialog, cmb13);
            SetWindowTextW(name, row.typed.c_str());
            // No must come first, because Yes closes the dialog. Pressing OK a second time on the
            // unchanged name raises the question again, which makes two questions in all.
            for (const int answer : {IDNO, IDYES}) {
                press(dialog, IDOK);
                const HWND question = waitForQuestion(thread, dialog);
                // Without a question there is nothing to answer; the short list then fails the
                // count below.
                if (question == nullptr) break;
                // Read before the answer, which destroys the box and its texts.
                seen.questions.push_back(questionText(question));
                press(question, answer);
                if (answer == IDNO) {
                    // The old box must be gone before the next round, or waitForQuestion() could
                    // find it again and take it for the second question.
                    waitFor([&] { return !IsWindow(question); }, 5000);
                    seen.openAfterNo = IsWindow(dialog) && IsWindowVisible(dialog);
                    seen.nameAfterNo = textOf(name);
                }
            }
            seen.closed = closes(thread, dialog);
        });
        chosen = dialogs.runFileDialog(owner.handle(), row.setup, windowsName(folder, "start.bmp"));
    }
    ASSERT_TRUE(seen.found);
    // The question's words are the system's own (Wine's name no file).
    ASSERT_EQ(seen.questions.size(), 2u) << "no question before replacing";
    for (const std::wstring& question : seen.questions) EXPECT_FALSE(question.empty());
    EXPECT_TRUE(seen.openAfterNo);
    // The name box keeps what was typed: "existing" stays without ".bmp", though the file asked
    // about has it.
    EXPECT_EQ(seen.nameAfterNo, row.typed);
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(chosen, existing);
    // Saying Yes only returns the name; the dialog itself leaves the file's bytes alone.
    EXPECT_EQ(test::readFileBytes(existing), test::makeBmp({}));
}

// Both rows lead to existing.bmp, the first only once the suffix is added, which shows that the
// question is put for the completed name.
INSTANTIATE_TEST_SUITE_P(Dialogs, ReplacingAFile,
                         ::testing::Values(ReplaceCase{"SavePictureWithTheSuffixAdded", savePictureDialogSetup(),
                                                       L"existing"},
                                           ReplaceCase{"Save", saveDialogSetup(), L"existing.bmp"}),
                         test::rowName<ReplaceCase>);

TEST(FileDialog, CancelledGivesNothing) {
    test::ScratchDir folder;
    OwnerWindow owner;
    // One dialog that opens and one that saves; with no name given, answer() presses Cancel.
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
    // A full path, because the folder the dialog falls back to is not known when its starting name
    // is of no use.
    const std::string typed = windowsName(folder, "chosen.dat");
    const auto chosen =
        answer(owner.handle(), openDialogSetup(), windowsName(folder, GetParam().initialName), utf16Text(typed), seen);
    EXPECT_TRUE(seen.found && seen.closed);
    EXPECT_EQ(chosen, typed);
}

// A folder that does not exist, characters Windows forbids in file names, and two bytes that
// cannot occur in UTF-8.
INSTANTIATE_TEST_SUITE_P(Names, StaleInitialName,
                         ::testing::Values(StaleCase{"FolderGone", "gone\\start.bmp"},
                                           StaleCase{"CharactersWindowsRefuses", "a<b>|c.bmp"},
                                           StaleCase{"NotUtf8", "\xff\xfe.bmp"}),
                         test::rowName<StaleCase>);

}  // namespace
}  // namespace velmic
