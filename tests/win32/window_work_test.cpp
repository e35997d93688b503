// The main window over real files: the commands' enabled states, hiding and
// recovering with outputs the codec would make, the previews' pixels, work
// held at a gate while the window is looked at, stopping a run, and drops.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <dlgs.h>

#include "bitmap_builder.h"
#include "codec/engine.h"
#include "dialog_driver.h"
#include "files/utf16.h"
#include "win32/main_menu.h"
#include "win32/system_dialogs.h"
#include "window_fixture.h"

namespace velmic::test {
namespace {

using WindowWork = WindowTest;
using Stop = FocusStop;

constexpr COLORREF kRed = RGB(0xFF, 0, 0);
constexpr COLORREF kGreen = RGB(0, 0xFF, 0);
constexpr COLORREF kBlue = RGB(0, 0, 0xFF);
constexpr COLORREF kYellow = RGB(0xFF, 0xFF, 0);

// A 24-bit bitmap of four solid quarters: red and green above, blue and
// yellow below.
Bytes quarters(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint64_t> values;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool right = x >= width / 2, below = y >= height / 2;
            values.push_back(below ? (right ? 0xFFFF00 : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000));
        }
    }
    BitmapLayout picture = layout(40, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 24);
    picture.pixels = storeRows(width, height, 24, values);
    return buildBitmap(picture);
}

std::string hex(COLORREF colour) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(colour));
    return text;
}

// The enabled states of BitBtnMessage, Message1, BitBtnRun and Run1.
std::vector<bool> commandStates(const TFormMain& form) {
    const HMENU menu = GetMenu(form.handle());
    const auto itemEnabled = [menu](UINT command) {
        return (GetMenuState(menu, command, MF_BYCOMMAND) & (MF_DISABLED | MF_GRAYED)) == 0;
    };
    return {IsWindowEnabled(form.control(Stop::BitBtnMessage)) != FALSE, itemEnabled(menuCommand("Message1")),
            IsWindowEnabled(form.control(Stop::BitBtnRun)) != FALSE, itemEnabled(menuCommand("Run1"))};
}

TEST_F(WindowWork, CommandsAreEnabledAsTheCarrierAllows) {
    const struct {
        const char* carrier;
        bool message;
        bool run;
    } rows[] = {
        {"clean", true, true},     {"cryptic", false, true}, {"cancel", false, false},
        {"missing", false, false}, {"text", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.carrier);
        // From a clean carrier, where everything is enabled.
        chooseCarrier(writeBmp("before.bmp"));
        ASSERT_EQ(commandStates(*form), (std::vector<bool>{true, true, true, true}));
        const std::string carrier = row.carrier;
        if (carrier == "cancel") {
            chooseCarrier("");
        } else if (carrier == "missing") {
            chooseCarrier(path("missing.bmp"));
        } else if (carrier == "text") {
            chooseCarrier(writeFile("text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'}));
        } else {
            chooseCarrier(writeBmp(carrier + ".bmp", {16, 16, 24, false, carrier == "cryptic" ? 5u : 0u}));
        }
        EXPECT_EQ(commandStates(*form), (std::vector<bool>{row.message, row.message, row.run, row.run}));
        EXPECT_TRUE(IsWindowEnabled(control(Stop::BitBtnCarrier)));
        dialogs.boxes.clear();
    }
}

TEST_F(WindowWork, HidesAndRecoversWithTheOutputsTheCodecMakes) {
    const std::string carrier = writeBmp("carrier.bmp", {64, 64, 24});
    const Bytes message = patternBytes(300);
    const std::string messageName = writeFile("message.bin", message);
    const std::string expected = path("expected.bmp");
    ASSERT_EQ(hideFile(systemFiles, {carrier, messageName, expected}).kind, OutcomeKind::Done);

    chooseCarrier(carrier);
    chooseMessage(messageName);
    const std::string hidden = path("hidden.bmp");
    run(hidden);
    EXPECT_EQ(readFileBytes(hidden), readFileBytes(expected));
    EXPECT_EQ(panel(1), L"OK");
    EXPECT_EQ(boxes(), std::vector<std::string>{plainBox(kEncryptDone + hidden)});
    EXPECT_TRUE(IsWindowVisible(form->preview(Preview::Image2).handle()));

    chooseCarrier(hidden);
    EXPECT_EQ(form->core().runMode(), 1);
    EXPECT_EQ(panel(2), L"Message Size: 300");
    EXPECT_EQ(commandStates(*form), (std::vector<bool>{false, false, true, true}));
    const std::string recovered = path("recovered.bin");
    run(recovered);
    EXPECT_EQ(readFileBytes(recovered), message);
    EXPECT_EQ(boxes().back(), plainBox(kDecryptDone + recovered));
    EXPECT_EQ(dialogs.fileDialogs.back().title, "Please save the decrypted file");
}

TEST_F(WindowWork, PreviewsDrawTheCarriersPixels) {
    const struct {
        const char* name;
        std::uint32_t width, height;
        RECT shown;  // where the picture lies in Image1
        bool stretch;
    } rows[] = {
        // At its own size, centred in the box.
        {"fits", 100, 80, {78, 88, 178, 168}, false},
        // Shrunk to the box's width, keeping its proportions.
        {"too wide", 512, 256, {0, 0, 257, 128}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        chooseCarrier(writeFile(std::string(row.name) + ".bmp", quarters(row.width, row.height)));
        const HWND image = form->preview(Preview::Image1).handle();
        ASSERT_TRUE(IsWindowVisible(image));
        EXPECT_FALSE(IsWindowVisible(form->preview(Preview::Image3).handle()));
        EXPECT_EQ(form->preview(Preview::Image1).stretch(), row.stretch);
        const RECT& r = row.shown;
        const int quarterWidth = (r.right - r.left) / 2, quarterHeight = (r.bottom - r.top) / 2;
        const struct {
            int x, y;
            COLORREF colour;
        } samples[] = {
            {r.left + quarterWidth / 2, r.top + quarterHeight / 2, kRed},
            {r.right - quarterWidth / 2, r.top + quarterHeight / 2, kGreen},
            {r.left + quarterWidth / 2, r.bottom - quarterHeight / 2, kBlue},
            {r.right - quarterWidth / 2 - 1, r.bottom - quarterHeight / 2 - 1, kYellow},
            // The corners of a picture drawn at its own size, exactly.
            {r.left, r.top, kRed},
            {r.right - 1, r.bottom - 1, kYellow},
        };
        for (const auto& sample : samples) {
            if (row.stretch && (sample.x == r.left || sample.x == r.right - 1)) continue;
            EXPECT_EQ(hex(pixelAt(image, sample.x, sample.y)), hex(sample.colour)) << sample.x << "," << sample.y;
        }
        if (!row.stretch) {
            // Around the picture, the button face.
            EXPECT_EQ(hex(pixelAt(image, r.left - 1, r.top)), hex(GetSysColor(COLOR_BTNFACE)));
            EXPECT_EQ(hex(pixelAt(image, r.right, r.bottom - 1)), hex(GetSysColor(COLOR_BTNFACE)));
        }
    }
}

TEST_F(WindowWork, MessageTooLargeIsMarkedInTheErrorColourWithItsReason) {
    // 16 x 16 x 3 bytes hold 46 bytes of message.
    chooseCarrier(writeBmp("small.bmp", {16, 16, 24}));
    EXPECT_FALSE(form->statusBar().error(2));
    chooseMessage(writeFile("message.bin", patternBytes(100)));
    EXPECT_TRUE(form->statusBar().error(2));
    EXPECT_NE(form->statusBar().textColour(2), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(form->statusBar().textColour(0), GetSysColor(COLOR_BTNTEXT));
    const std::wstring hint = form->statusBar().toolTip(2);
    EXPECT_NE(hint.find(L"too large"), std::wstring::npos) << utf8Of(hint);

    // The tooltip control holds the same words for the panel.
    wchar_t shown[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = control(Stop::StatusBar1);
    tool.uId = 2;
    tool.lpszText = shown;
    SendMessageW(form->statusBar().toolTipWindow(), TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(std::wstring(shown), hint);
}

// The pixels where the warning mark is drawn: inside panel 0's frame, on
// its left.
std::vector<COLORREF> markArea(const TFormMain& form) {
    const HWND bar = form.control(Stop::StatusBar1);
    const RECT panel = form.statusBar().panelRect(0);
    std::vector<COLORREF> pixels;
    for (int y = panel.top + 2; y < panel.bottom - 2; ++y) {
        for (int x = panel.left + 2; x < panel.left + 2 + (panel.bottom - panel.top - 4); ++x) {
            pixels.push_back(pixelAt(bar, x, y));
        }
    }
    return pixels;
}

TEST_F(WindowWork, CarrierWarningIsMarkedBeforeItsTextAndGoesWithIt) {
    // Hiding in a paletted picture changes its colours visibly.
    chooseCarrier(writeBmp("palette.bmp", {64, 64, 8}));
    EXPECT_TRUE(form->statusBar().warning(0));
    EXPECT_NE(form->statusBar().toolTip(0).find(L"visibly change"), std::wstring::npos);
    const std::vector<COLORREF> marked = markArea(*form);

    chooseCarrier(writeBmp("plain.bmp", {16, 16, 24}));
    EXPECT_FALSE(form->statusBar().warning(0));
    EXPECT_EQ(form->statusBar().toolTip(0), L"Can hold 46 bytes.");
    const std::vector<COLORREF> plain = markArea(*form);
    EXPECT_NE(plain, marked);
    // Unmarked, the area is the panel's face.
    EXPECT_EQ(std::count(plain.begin(), plain.end(), GetSysColor(COLOR_BTNFACE)),
              static_cast<std::ptrdiff_t>(plain.size()));

    chooseCarrier(writeBmp("palette.bmp", {64, 64, 8}));
    chooseCarrier(writeFile("text.bmp", Bytes{'n', 'o', 't'}));
    EXPECT_EQ(panel(0), L"");
    EXPECT_EQ(form->statusBar().toolTip(0), L"");
    EXPECT_FALSE(form->statusBar().warning(0));
}

// Holds the work that writes an output once so many bytes of it are written.
class HeldRun {
public:
    HeldRun(WindowTest& test, std::int64_t heldAt) {
        test.files.atWrite = [gate = m_gate, heldAt](std::int64_t written) {
            if (written >= heldAt) gate->pass();
        };
    }
    ~HeldRun() { m_gate->open(); }
    bool reached() const { return m_gate->reached(); }
    void open() { m_gate->open(); }
    bool timedOut() const { return m_gate->timedOut(); }

private:
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

class HeldWork : public WindowTest {
public:
    // Starts hiding (or recovering) 300 000 bytes in a 3 MiB carrier, held
    // once heldAt bytes of the output are written.
    void startHeld(bool hide, std::int64_t heldAt) {
        const BmpSetup carrier{1024, 1024, 24, false, 0, 3};
        message = patternBytes(300'000, 5);
        if (hide) {
            chooseCarrier(writeBmp("carrier.bmp", carrier));
            chooseMessage(writeFile("message.bin", message));
        } else {
            const std::string clean = writeBmp("clean.bmp", carrier);
            const std::string hidden = writeFile("hidden.bin", message);
            ASSERT_EQ(hideFile(systemFiles, {clean, hidden, path("carrier.bmp")}).kind, OutcomeKind::Done);
            DeleteFileW(utf16Text(clean).c_str());
            DeleteFileW(utf16Text(hidden).c_str());
            chooseCarrier(path("carrier.bmp"));
        }
        output = path(hide ? "out.bmp" : "out.bin");
        entriesBefore = scratch.entries();
        dialogs.boxes.clear();
        held = std::make_unique<HeldRun>(*this, heldAt);
        dialogs.answers.push_back(output);
        // Pressed without waiting: the work stops at the gate.
        SendMessageW(control(Stop::BitBtnRun), BM_CLICK, 0, 0);
        ASSERT_TRUE(pumpUntil([this] { return held->reached(); }));
        pumpWaiting();
        ASSERT_TRUE(form->core().working());
    }

    void release() {
        held->open();
        waitForWork();
        EXPECT_FALSE(held->timedOut()) << "the window waited for its own work";
    }

    void TearDown() override {
        if (held) held->open();
        WindowTest::TearDown();
    }

    Bytes message;
    std::string output;
    std::vector<std::string> entriesBefore;
    std::unique_ptr<HeldRun> held;
};

TEST_F(HeldWork, ProgressFillsThePanelBehindItsTextAndCommandsWait) {
    startHeld(true, 1'600'000);
    EXPECT_EQ(panel(1), L"running...");
    const std::optional<int> progress = form->statusBar().progress(1);
    ASSERT_TRUE(progress);
    EXPECT_GT(*progress, 300);
    EXPECT_LT(*progress, 700);
    const HWND bar = control(Stop::StatusBar1);
    const RECT process = form->statusBar().panelRect(1);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_NE(hex(pixelAt(bar, process.left + 3, 2)), hex(face));
    EXPECT_EQ(hex(pixelAt(bar, process.right - 3, 2)), hex(face));

    // Every command waits for the work.
    SendMessageW(control(Stop::BitBtnCarrier), BM_CLICK, 0, 0);
    SendMessageW(window(), WM_COMMAND, menuCommand("Carrier1"), 0);
    SendMessageW(window(), WM_COMMAND, menuCommand("Run1"), 0);
    pumpWaiting();
    EXPECT_EQ(dialogs.fileDialogs.size(), 3u);  // carrier, message and save, before the gate

    release();
    EXPECT_EQ(panel(1), L"OK");
    EXPECT_FALSE(form->statusBar().progress(1));
    EXPECT_EQ(hex(pixelAt(bar, process.left + 3, 2)), hex(face));
}

TEST_F(HeldWork, StoppingARunLeavesNothing) {
    const struct {
        const char* how;
        bool hide;
        bool existing;  // an output of the name is there before
    } rows[] = {
        {"Esc", true, false},    {"Esc", false, true},         {"close box", true, true},
        {"Exit1", false, false}, {"BitBtnClose", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.how) + (row.hide ? ", hiding" : ", recovering"));
        if (!form) SetUp();
        const Bytes before = patternBytes(777, 9);
        if (row.existing) writeFile(row.hide ? "out.bmp" : "out.bin", before);
        startHeld(row.hide, 100'000);
        const std::string how = row.how;
        if (how == "Esc") SendMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        if (how == "close box") SendMessageW(window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (how == "Exit1") SendMessageW(window(), WM_COMMAND, menuCommand("Exit1"), 0);
        if (how == "BitBtnClose") SendMessageW(control(Stop::BitBtnClose), BM_CLICK, 0, 0);
        // The work stops first.
        ASSERT_TRUE(form->open());
        EXPECT_TRUE(form->core().working());

        release();
        EXPECT_TRUE(dialogs.boxes.empty());
        EXPECT_EQ(scratch.entries(), entriesBefore);
        EXPECT_EQ(fileExists(output), row.existing);
        if (row.existing) {
            EXPECT_EQ(readFileBytes(output), before);
        }
        if (how != "Esc") {
            EXPECT_FALSE(form->open());
        } else {
            ASSERT_TRUE(form->open());
            EXPECT_EQ(panel(1), L"cancelled");
            // Nothing is reset: Run again does the whole work.
            files.atWrite = nullptr;
            run(output);
            EXPECT_EQ(panel(1), L"OK");
            if (!row.hide) {
                EXPECT_EQ(readFileBytes(output), message);
            }
        }
        form.reset();
        held.reset();
        for (const std::string& entry : scratch.entries()) DeleteFileW(utf16Text(path(entry)).c_str());
    }
}

TEST_F(HeldWork, EndOfTheSessionCancelsARunAndWaitsForItToStop) {
    startHeld(true, 100'000);
    EXPECT_EQ(SendMessageW(window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_TRUE(form->core().working());
    // The work goes on a moment after the window has asked it to stop.
    std::thread opener([this] {
        Sleep(200);
        held->open();
    });
    SendMessageW(window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    opener.join();
    EXPECT_FALSE(form->core().working());
    EXPECT_FALSE(fileExists(output));
    EXPECT_EQ(scratch.entries(), entriesBefore);
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Lets the work end with a block of this thread's stack filled with one
// value, and says whether the block kept it: the block lies where the
// frames of a message handled before it had their variables, and nothing
// may write there once that handler has returned.
[[gnu::noinline]] bool workEndsLeavingOldStackAlone(WindowTest& test) {
    constexpr unsigned char kFill = 0xA5;
    volatile unsigned char block[64 * 1024];
    for (volatile unsigned char& byte : block) byte = kFill;
    EXPECT_TRUE(pumpUntil([&test] { return !test.form->core().working(); }));
    return std::all_of(std::begin(block), std::end(block), [](unsigned char byte) { return byte == kFill; });
}

TEST_F(HeldWork, AnEndOfTheSessionThatGivesUpWaitingLeavesTheWorkNothingOfItsOwn) {
    startHeld(true, 100'000);
    // The work is held past the few seconds the window waits for it.
    SendMessageW(window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(form->core().working());
    held->open();
    EXPECT_TRUE(workEndsLeavingOldStackAlone(*this));
    EXPECT_FALSE(fileExists(output));
    EXPECT_EQ(scratch.entries(), entriesBefore);
}

// A drop of the named files, as the shell hands it to a window.
HDROP dropOf(const std::vector<std::string>& names) {
    std::wstring list;
    for (const std::string& name : names) list += utf16Text(name) + L'\0';
    list += L'\0';
    const SIZE_T size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

TEST_F(WindowWork, DroppedFilesAreTakenAsTheirDialogsWouldTakeThem) {
    const std::string carrier = writeBmp("carrier.bmp", {64, 64, 24});
    const std::string message = writeFile("message.txt", patternBytes(20));
    const auto drop = [this](const std::vector<std::string>& names) {
        SendMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(names)), 0);
        waitForWork();
    };
    // Refused: two files, a folder, a message before any carrier.
    drop({carrier, message});
    drop({scratch.path()});
    drop({message});
    EXPECT_EQ(panel(0), L"Carrier details");
    EXPECT_EQ(panel(2), L"Message details");

    drop({carrier});
    EXPECT_EQ(form->core().carrierFileName(), carrier);
    EXPECT_EQ(commandStates(*form), (std::vector<bool>{true, true, true, true}));
    drop({message});
    EXPECT_EQ(form->core().messageFileName(), message);
    EXPECT_EQ(panel(2), L"Message Size: 20");
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    // Each dialog then opens with the file dropped.
    chooseCarrier("");
    EXPECT_EQ(dialogs.fileDialogs.back().initialName, carrier);
}

// A stop request heard while the real file dialog or a box is open ends
// that dialog's own loop too, and then the program's: the quit message is
// left for the program's loop, and nothing more is shown.
TEST(StopRequest, EndsTheProgramWithAFileDialogOrABoxOpen) {
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "a box open" : "a file dialog open");
        ScratchDir scratch;
        SystemFileSystem files;
        NoPictures pictures;
        SystemDialogs dialogs(&testProgramIcon, {});
        // As the dialog takes a typed name: with the system's separators.
        const std::string notABitmap = scratch.path() + "\\notes.bmp";
        writeFileBytes(notABitmap, {'n', 'o', 't', 'e', 's'});
        // The boxes are captioned with the application's title.
        const std::wstring title = L"velmic stop test";
        TFormMain form(dialogs, files, pictures, {}, &testProgramIcon, utf8Of(title));
        ASSERT_TRUE(pumpUntil([&] { return GetFocus() == form.control(FocusStop::BitBtnCarrier); }));
        const DWORD thread = GetCurrentThreadId();
        bool dialogShown = false;
        bool boxShown = false;
        bool closed = false;
        std::atomic<bool> driven{false};
        int quitCode = -1;
        {
            DialogDriver driver([&] {
                // However the steps end.
                struct Done {
                    std::atomic<bool>& driven;
                    ~Done() { driven = true; }
                } done{driven};
                const HWND dialog = waitForWindow(thread, L"Please select a BMP file");
                dialogShown = dialog != nullptr;
                HWND open = dialog;
                if (dialog != nullptr && box) {
                    // A file that is no bitmap: the box says so. Typed once
                    // the dialog has laid itself out, just after it shows.
                    waitFor([&] { return centredOnScreen(dialog); }, 2000);
                    SetWindowTextW(GetDlgItem(dialog, cmb13), utf16Text(notABitmap).c_str());
                    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
                    open = waitForWindow(thread, title);
                    boxShown = open != nullptr;
                }
                if (open == nullptr) return;
                form.requestStop();
                closed = waitFor([&] { return !IsWindow(open); }, 5000);
                // Should the loop not end, the test goes on all the same.
                if (!closed) PostMessageW(open, WM_CLOSE, 0, 0);
            });
            SendMessageW(form.control(FocusStop::BitBtnCarrier), BM_CLICK, 0, 0);
            // The box comes once the carrier has been read, by this thread's
            // messages; the quit message is kept.
            const ULONGLONG deadline = GetTickCount64() + 30000;
            MSG message;
            while (!driven && GetTickCount64() < deadline) {
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    if (message.message == WM_QUIT) {
                        quitCode = static_cast<int>(message.wParam);
                        continue;
                    }
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            }
        }
        EXPECT_TRUE(dialogShown);
        EXPECT_EQ(boxShown, box);
        EXPECT_TRUE(closed);
        MSG quit{};
        if (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) quitCode = static_cast<int>(quit.wParam);
        EXPECT_EQ(quitCode, 0);
        EXPECT_FALSE(hasWindow(thread, title));
        EXPECT_EQ(GetWindow(form.handle(), GW_ENABLEDPOPUP), nullptr);
    }
}

}  // namespace
}  // namespace velmic::test
