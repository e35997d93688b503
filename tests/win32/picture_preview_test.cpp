// The picture dialogs' preview pane, read back from the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "dialog_driver.h"
#include "files/utf16.h"
#include "picture_fixtures.h"
#include "row_name.h"
#include "win32/common_file_dialog.h"
#include "win32/picture_preview.h"
#include "win32/system_dialogs.h"
#include "window_core/file_dialog.h"

namespace velmic {
namespace {

using test::Bytes;

// Appends the low size bytes of value, lowest first: 54 in 4 bytes becomes 36 00 00 00 in hex.
// size must not exceed 4, since a 32-bit value can't be shifted by 32.
void putLittle(Bytes& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit bitmap of one colour.
Bytes solidBitmap(int width, int height, COLORREF colour) {
    // Bitmap rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in
    // 12, while 8 pixels take 24 and need no padding.
    const int rowSize = (width * 3 + 3) / 4 * 4;
    Bytes bytes{'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, and also where the pixels start.
    // An 8 x 4 picture gives 54 + 24 * 4 = 150 bytes.
    putLittle(bytes, static_cast<std::uint32_t>(54 + rowSize * height), 4);
    putLittle(bytes, 0, 4);
    putLittle(bytes, 54, 4);
    for (std::uint32_t value : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        putLittle(bytes, value, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 24, 2);
    // Compression (0 is BI_RGB), image size, two resolutions and two colour counts. The image size
    // may be zero for an uncompressed bitmap.
    for (int i = 0; i < 6; ++i) putLittle(bytes, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bitmaps store a pixel as blue, green, red, the reverse of the order in which RGB()
            // takes them.
            bytes.push_back(GetBValue(colour));
            bytes.push_back(GetGValue(colour));
            bytes.push_back(GetRValue(colour));
        }
        bytes.resize(bytes.size() + static_cast<std::size_t>(rowSize - width * 3), 0);
    }
    return bytes;
}

// A 16 x 16 icon file of one opaque colour, 32 bits a pixel.
Bytes solidIcon(COLORREF colour) {
    constexpr int kSize = 16;
    Bytes bytes;
    putLittle(bytes, 0, 2);
    putLittle(bytes, 1, 2);  // an icon
    putLittle(bytes, 1, 2);  // one picture
    bytes.push_back(kSize);
    bytes.push_back(kSize);
    bytes.push_back(0);
    bytes.push_back(0);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 32, 2);
    // The mask has one bit a pixel: 16 pixels fill 2 bytes, padded to 4.
    const std::uint32_t maskRow = 4;
    // The size of the picture's data: 40 for its header, 1024 for the colours and 64 for the mask,
    // 1128 in all.
    putLittle(bytes, 40 + kSize * kSize * 4 + maskRow * kSize, 4);
    // The data starts after the 6-byte file header and this one 16-byte entry.
    putLittle(bytes, 22, 4);
    // An icon's header gives twice the height, here 32, because it counts the colour rows and the
    // mask rows together.
    for (std::uint32_t value : {40u, static_cast<std::uint32_t>(kSize), static_cast<std::uint32_t>(2 * kSize)})
        putLittle(bytes, value, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 32, 2);
    for (int i = 0; i < 6; ++i) putLittle(bytes, 0, 4);
    for (int i = 0; i < kSize * kSize; ++i) {
        bytes.push_back(GetBValue(colour));
        bytes.push_back(GetGValue(colour));
        bytes.push_back(GetRValue(colour));
        bytes.push_back(0xFF);
    }
    // Zero mask bits leave every pixel of the icon opaque.
    bytes.resize(bytes.size() + maskRow * kSize, 0);
    return bytes;
}

// A bitmap that holds a 6 x 6 PNG picture of one colour.
Bytes pngInBitmap(COLORREF colour) {
    // A COLORREF keeps red in its lowest byte, while these pixels keep blue there, so the channels
    // change places: kRed, 0x000000FF, becomes 0xFFFF0000.
    const Bytes png = test::pngPicture(
        6, 6, test::Pixels(36, 0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)));
    Bytes bytes{'B', 'M'};
    putLittle(bytes, static_cast<std::uint32_t>(54 + png.size()), 4);
    putLittle(bytes, 0, 4);
    putLittle(bytes, 54, 4);
    for (std::uint32_t value : {40u, 6u, 6u}) putLittle(bytes, value, 4);
    putLittle(bytes, 1, 2);
    putLittle(bytes, 0, 2);  // the bits per pixel are the PNG picture's own
    putLittle(bytes, BI_PNG, 4);
    // With BI_PNG this field has to hold the byte length of the embedded PNG. It can't be left
    // zero as in an uncompressed bitmap.
    putLittle(bytes, static_cast<std::uint32_t>(png.size()), 4);
    for (int i = 0; i < 4; ++i) putLittle(bytes, 0, 4);
    bytes.insert(bytes.end(), png.begin(), png.end());
    return bytes;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The pane's pixels as they are on the screen.
struct PaneLook {
    COLORREF centre = CLR_INVALID;
    int colours = 0;  // how many of a grid of points are not the background
    // The pixels of the centre's colour along the centre row and column,
    // the first of each, and the pane's size.
    int across = 0;
    int down = 0;
    int left = -1;
    int top = -1;
    SIZE pane{};
};

PaneLook lookAt(HWND pane) {
    PaneLook look;
    RECT area{};
    GetClientRect(pane, &area);
    const HDC dc = GetDC(pane);
    look.centre = GetPixel(dc, area.right / 2, area.bottom / 2);
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    for (int y = 1; y < 8; ++y) {
        for (int x = 1; x < 8; ++x) {
            if (GetPixel(dc, area.right * x / 8, area.bottom * y / 8) != background) ++look.colours;
        }
    }
    for (int x = 0; x < area.right; ++x) {
        if (GetPixel(dc, x, area.bottom / 2) != look.centre) continue;
        ++look.across;
        if (look.left < 0) look.left = x;
    }
    for (int y = 0; y < area.bottom; ++y) {
        if (GetPixel(dc, area.right / 2, y) != look.centre) continue;
        ++look.down;
        if (look.top < 0) look.top = y;
    }
    look.pane = {area.right, area.bottom};
    ReleaseDC(pane, dc);
    return look;
}

// Selects the list's item whose text starts with name, as a click would.
bool select(HWND list, const std::wstring& name) {
    LVFINDINFOW find{};
    // A partial match compares only the start of the item's text, and the index -1 in the message
    // starts the search at the first item. The list receives a bare pointer to find, which works
    // because the dialog runs in this process.
    find.flags = LVFI_PARTIAL | LVFI_STRING;
    find.psz = name.c_str();
    const auto item = SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
    // Not an error for the callers that poll: the item may simply not be listed yet, and they try
    // again.
    if (item < 0) return false;
    // An item index of -1 applies the change to every item. A zero state under this mask clears
    // the old selection and focus, so that just the wanted item is selected afterwards.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&state));
    return true;
}

// For a file without a picture, colour keeps its default and is not compared.
struct Selection {
    std::wstring file;
    bool picture;         // the pane shows colour
    COLORREF colour = 0;  // at its centre
};

// selected and looks get one entry for each selection, in the same order. Both stay empty when the
// pane or the list is not found.
struct PreviewSeen {
    bool paneFound = false;
    std::vector<bool> selected;
    std::vector<PaneLook> looks;
    bool paneRightOfList = false;
    int paneGrowth = 0;  // when the dialog grows 100 pixels higher
};

// Writes five files to a scratch folder and opens the dialog there. The driver's callback then
// selects each file in turn, records the pane, measures how it grows and cancels the dialog. When
// there is no pane it skips the measuring but still cancels, so setups without a preview can be
// run too.
PreviewSeen preview(const std::vector<Selection>& selections, const FileDialogSetup& setup = openPictureDialogSetup()) {
    test::ScratchDir folder;
    // Each readable file has its own format and its own colour, so a pane that still shows the
    // previous picture can't pass for the next.
    test::writeFileBytes(folder.path() + "\\red.bmp", solidBitmap(8, 4, kRed));
    test::writeFileBytes(folder.path() + "\\blue.ico", solidIcon(kBlue));
    test::writeFileBytes(folder.path() + "\\green.bmp", pngInBitmap(kGreen));
    // Named like a bitmap, but its bytes are all the letter x and it lacks the BM signature.
    test::writeFileBytes(folder.path() + "\\fake.bmp", test::Bytes(300, 'x'));
    test::writeFileBytes(folder.path() + "\\notes.emf", test::Bytes(300, 0));
    OwnerWindow owner;
    SystemDialogs dialogs(nullptr, {});
    const DWORD thread = GetCurrentThreadId();
    PreviewSeen seen;
    {
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, utf16Text(setup.title));
            if (dialog == nullptr) return;
            const HWND pane = descendantOfClass(dialog, PicturePreview::kPaneClass);
            const HWND list = descendantOfClass(dialog, L"SysListView32");
            seen.paneFound = pane != nullptr && IsWindowVisible(pane);
            if (seen.paneFound && list != nullptr) {
                RECT paneRect{}, listRect{};
                GetWindowRect(pane, &paneRect);
                GetWindowRect(list, &listRect);
                // Both rectangles are in screen coordinates, so they compare directly. Edges that
                // touch are accepted.
                seen.paneRightOfList = paneRect.left >= listRect.right;
                for (const Selection& selection : selections) {
                    // The list fills itself after the dialog shows.
                    seen.selected.push_back(waitFor([&] { return select(list, selection.file); }, 5000));
                    PaneLook look;
                    // Polls until the pane shows what is expected. On a timeout the last look is
                    // kept and recorded, so the failed check reports what was really on the
                    // screen.
                    waitFor(
                        [&] {
                            look = lookAt(pane);
                            return selection.picture ? look.centre == selection.colour : look.colours == 0;
                        },
                        5000);
                    seen.looks.push_back(look);
                }
            }
            if (seen.paneFound) {
                RECT before{}, frame{};
                GetWindowRect(pane, &before);
                GetWindowRect(dialog, &frame);
                // SWP_NOMOVE makes the zero position ignored, and the width is passed unchanged,
                // so only the height grows.
                SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + 100,
                             SWP_NOMOVE | SWP_NOZORDER);
                waitFor(
                    [&] {
                        RECT after{};
                        GetWindowRect(pane, &after);
                        // Compares heights rather than edges: a pane that goes from 200 to 300
                        // pixels gives 100. The last value measured stays in seen if the wait runs
                        // out.
                        seen.paneGrowth = (after.bottom - after.top) - (before.bottom - before.top);
                        return seen.paneGrowth == 100;
                    },
                    3000);
                // The dialog opens again at the size it closed with, and
                // the tests after this one expect its own.
                SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                             SWP_NOMOVE | SWP_NOZORDER);
            }
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        dialogs.runFileDialog(owner.handle(), setup, folder.path() + "\\red.bmp");
    }
    return seen;
}

TEST(PicturePreview, DrawsTheSelectedBitmapAndIconAndNothingForOtherFiles) {
    // Each file without a picture follows one with a picture, so the pane has to be cleared and
    // not just left alone. Red comes back at the end to show that a file can be previewed a second
    // time.
    const std::vector<Selection> selections = {{L"red.bmp", true, kRed},     {L"fake.bmp", false},
                                               {L"blue.ico", true, kBlue},   {L"notes.emf", false},
                                               {L"green.bmp", true, kGreen}, {L"red.bmp", true, kRed}};
    const PreviewSeen seen = preview(selections);
    ASSERT_TRUE(seen.paneFound);
    EXPECT_TRUE(seen.paneRightOfList);
    // The loop indexes looks by the selection's number, so a short list has to stop the test here.
    ASSERT_EQ(seen.looks.size(), selections.size());
    for (std::size_t i = 0; i < selections.size(); ++i) {
        EXPECT_TRUE(seen.selected[i]) << "row " << i;
        if (selections[i].picture) {
            EXPECT_EQ(seen.looks[i].centre, selections[i].colour) << "row " << i;
        } else {
            EXPECT_EQ(seen.looks[i].colours, 0) << "row " << i;
        }
    }
}

// The size a picture is seen at in a pane: its own when it fits, otherwise
// the largest with its proportions.
SIZE drawnIn(SIZE pane, int width, int height) {
    if (width <= pane.cx && height <= pane.cy) return {width, height};
    const double scale = std::min(static_cast<double>(pane.cx) / width, static_cast<double>(pane.cy) / height);
    return {std::lround(width * scale), std::lround(height * scale)};
}

// Whether the pane shows a red picture of that size, to a pixel, in its middle.
bool showsFitted(const PaneLook& look, int width, int height) {
    const SIZE drawn = drawnIn(look.pane, width, height);
    return look.centre == kRed && std::abs(look.across - drawn.cx) <= 1 && std::abs(look.down - drawn.cy) <= 1 &&
           std::abs(look.left - (look.pane.cx - drawn.cx) / 2) <= 1 &&
           std::abs(look.top - (look.pane.cy - drawn.cy) / 2) <= 1;
}

struct FitCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const FitCase& row, std::ostream* out) { *out << row.name; }

class PaneFit : public ::testing::TestWithParam<FitCase> {};

// The pane at its first size, then 100 pixels higher with the dialog: the
// picture keeps its proportions, is never drawn larger than it is, and sits
// in the pane's middle.
TEST_P(PaneFit, KeepsTheProportionsAndTheSizeAsThePaneGrows) {
    const FitCase& row = GetParam();
    test::ScratchDir folder;
    test::writeFileBytes(folder.path() + "\\picture.bmp", solidBitmap(row.width, row.height, kRed));
    OwnerWindow owner;
    SystemDialogs dialogs(nullptr, {});
    const DWORD thread = GetCurrentThreadId();
    std::vector<PaneLook> looks;
    std::vector<bool> fitted;
    {
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, L"Please select a BMP file");
            if (dialog == nullptr) return;
            const HWND pane = descendantOfClass(dialog, PicturePreview::kPaneClass);
            const HWND list = descendantOfClass(dialog, L"SysListView32");
            if (pane == nullptr || list == nullptr || !waitFor([&] { return select(list, L"picture.bmp"); }, 5000))
                return;
            const auto look = [&] {
                PaneLook seen;
                fitted.push_back(
                    waitFor([&] { return showsFitted(seen = lookAt(pane), row.width, row.height); }, 5000));
                looks.push_back(seen);
            };
            look();
            RECT frame{};
            GetWindowRect(dialog, &frame);
            SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + 100,
                         SWP_NOMOVE | SWP_NOZORDER);
            look();
            // The dialog opens again at the size it closed with.
            SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                         SWP_NOMOVE | SWP_NOZORDER);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        dialogs.runFileDialog(owner.handle(), openPictureDialogSetup(), folder.path() + "\\picture.bmp");
    }
    ASSERT_EQ(looks.size(), 2u) << "the pane or the picture was not found";
    EXPECT_EQ(looks[1].pane.cy, looks[0].pane.cy + 100);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const SIZE drawn = drawnIn(looks[i].pane, row.width, row.height);
        EXPECT_TRUE(fitted[i]) << (i == 0 ? "first" : "grown") << " pane " << looks[i].pane.cx << " x "
                               << looks[i].pane.cy << ": " << looks[i].across << " x " << looks[i].down << " at "
                               << looks[i].left << "," << looks[i].top << ", not " << drawn.cx << " x " << drawn.cy;
    }
}

// The pane is about 172 x 275 at 96 DPI, and 100 pixels higher grown.
INSTANTIATE_TEST_SUITE_P(Pictures, PaneFit,
                         ::testing::Values(FitCase{"Square", 600, 600}, FitCase{"WideFourToOne", 800, 200},
                                           FitCase{"TallLimitedByTheHeight", 150, 600}, FitCase{"Tiny", 8, 4}),
                         test::rowName<FitCase>);

// A reader that holds slow.bmp (green) and held.emf (nothing) until each
// is released, and reads red.bmp as red.
struct SlowReads {
    // The flags are read and set under mutex, and only ever go from false to true. Both waits
    // share wake, so each checks its own flag when woken.
    std::mutex mutex;
    std::condition_variable wake;
    bool slowStarted = false;
    bool slowReleased = false;
    bool heldReleased = false;
};

PreviewPixels solidPixels(COLORREF colour) {
    return {4, 4,
            std::vector<std::uint32_t>(
                16, 0xFF000000u | GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)),
            false};
}

// A picture that takes long to read never stops the dialog, and when it
// arrives after the selection moved on, it is not shown.
TEST(PicturePreview, ASlowPictureNeitherStopsTheDialogNorShowsOnceStale) {
    test::ScratchDir folder;
    for (const char* name : {"slow.bmp", "red.bmp", "held.emf"})
        test::writeFileBytes(folder.path() + "\\" + name, test::Bytes(100, 0));
    // Shared with the reading thread, which may outlive the test's frame.
    auto reads = std::make_shared<SlowReads>();
    // Chooses by file name alone, which is why the files on disk can hold nothing but zeros: they
    // only need to be listed in the dialog.
    PicturePreview preview([reads](const std::string& fileName, int, int) -> PreviewPixels {
        if (fileName.find("slow.bmp") != std::string::npos) {
            std::unique_lock<std::mutex> lock(reads->mutex);
            reads->slowStarted = true;
            reads->wake.notify_all();
            // The wait gives up the mutex while it sleeps, so the callback can still read
            // slowStarted and set the flags. If the release came first, the wait returns at once.
            reads->wake.wait(lock, [&] { return reads->slowReleased; });
            return solidPixels(kGreen);
        }
        if (fileName.find("held.emf") != std::string::npos) {
            // Read while the green picture is on its way to the pane.
            std::unique_lock<std::mutex> lock(reads->mutex);
            reads->wake.wait(lock, [&] { return reads->heldReleased; });
            return {};
        }
        if (fileName.find("red.bmp") != std::string::npos) return solidPixels(kRed);
        return {};
    });
    OwnerWindow owner;
    const DWORD thread = GetCurrentThreadId();
    // staleShown starts true and the others false, so a callback that gives up early fails every
    // check.
    bool started = false, answered = false, staleShown = true, redShown = false;
    {
        DialogDriver driver([&] {
            const HWND dialog = waitForWindow(thread, L"Please select a BMP file");
            if (dialog == nullptr) return;
            const HWND pane = descendantOfClass(dialog, PicturePreview::kPaneClass);
            const HWND list = descendantOfClass(dialog, L"SysListView32");
            waitFor([&] { return select(list, L"slow.bmp"); }, 5000);
            started = waitFor([&] {
                std::lock_guard<std::mutex> lock(reads->mutex);
                return reads->slowStarted;
            });
            DWORD_PTR result = 0;
            // WM_NULL does nothing but needs the dialog's thread to answer. Getting a reply within
            // two seconds while slow.bmp is still held shows that reading doesn't block that
            // thread.
            answered = SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0;
            // The selection moves on before the green picture is released. held.emf stays held as
            // well, so that its empty result can't wipe a wrongly shown green before it is seen.
            select(list, L"held.emf");
            // Gives the dialog time to take in the new selection before the old read finishes.
            Sleep(200);
            // Sets the chosen flag under the mutex, so that a reader can't check it just before
            // the change and then miss the wake-up.
            const auto release = [&](bool SlowReads::*which) {
                std::lock_guard<std::mutex> lock(reads->mutex);
                (*reads).*which = true;
                reads->wake.notify_all();
            };
            release(&SlowReads::slowReleased);
            // Green would show within this time if it were taken.
            staleShown = waitFor([&] { return lookAt(pane).colours != 0; }, 1000);
            // Comes only after the stale check is over, and lets the second read end before red is
            // selected.
            release(&SlowReads::heldReleased);
            select(list, L"red.bmp");
            redShown = waitFor([&] { return lookAt(pane).centre == kRed; }, 5000);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        });
        // Passed by address below, so it has to live until the dialog has closed.
        const FileDialogExtension extension = preview.extension();
        runCommonFileDialog(owner.handle(), openPictureDialogSetup(), folder.path() + "\\red.bmp", &extension);
    }
    EXPECT_TRUE(started);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(staleShown);
    EXPECT_TRUE(redShown);
}

// With no selections the list is left alone, but the dialog is still made higher and its pane
// measured.
TEST(PicturePreview, GrowsWithTheDialog) { EXPECT_EQ(preview({}).paneGrowth, 100); }

// Each call opens and cancels a dialog of its own, which the driver finds by the title in that
// setup.
TEST(PicturePreview, TheSavePictureDialogHasThePaneTooAndThePlainOnesNot) {
    EXPECT_TRUE(preview({}, savePictureDialogSetup()).paneFound);
    EXPECT_FALSE(preview({}, openDialogSetup()).paneFound);
    EXPECT_FALSE(preview({}, saveDialogSetup()).paneFound);
}

}  // namespace
}  // namespace velmic
