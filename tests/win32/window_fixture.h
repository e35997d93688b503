// The main window created for real over the system's files, with recording
// dialogs and a recording address opener in place of a person, and the means
// to drive it as a person does (clicks, menu commands, keys, drops) and to
// wait for its work: its messages pumped until a condition holds or a
// deadline passes, so that no test can hang.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "files/system_file_system_windows.h"
#include "recording_dialogs.h"
#include "watched_file_system.h"
#include "win32/main_form.h"

namespace velmic::test {

// Reads no icon and no embedded picture.
class NoPictures final : public PictureDecoder {
public:
    DecodedPicture decodeIcon(const std::string&) override { return {}; }
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>&, BitmapCompression, int, int) override { return {}; }
};

// A program icon a test can tell: one colour over the whole square, the
// icon's own colour from its colour mask.
HICON testProgramIcon(int size);
inline constexpr COLORREF kTestIconColour = RGB(0, 0, 0xFF);

// Handles the thread's messages until done() holds, for at most
// timeoutMs; returns whether it came to hold.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 30000);
// Handles the messages waiting now, and those they post in turn.
void pumpWaiting();

std::wstring windowText(HWND window);
// The control's rectangle in its parent's client area.
RECT placeInParent(HWND control);
// The colour of a pixel of the window as it is drawn now.
COLORREF pixelAt(HWND window, int x, int y);

// The completion boxes' words, up to the output's name.
inline const std::string kEncryptDone = "加密完成\n\n-> ";
inline const std::string kDecryptDone = "解密完成\n\n-> ";

class WindowTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    HWND window() const { return form->handle(); }
    HWND control(FocusStop stop) const { return form->control(stop); }
    std::wstring panel(int index) const { return form->statusBar().text(index); }

    // Presses a button as a click does, and waits for the work it starts.
    void click(FocusStop button);
    // Chooses a menu command, and waits for the work it starts.
    void choose(UINT command);
    // A key pressed and released on the control that has the focus (or on
    // the control given), and the work it starts waited for.
    void key(WPARAM virtualKey, HWND target = nullptr);
    // The Shift key held down or let go, as the window reads it.
    void holdShift(bool down);
    // Waits until no work is under way and every step after it has run.
    void waitForWork();

    // The Carrier, Message and Run commands with a file dialog answering
    // name (empty: cancelled).
    void chooseCarrier(const std::string& name);
    void chooseMessage(const std::string& name);
    void run(const std::string& saveName);

    // Every box shown so far, as kind|caption|text.
    std::vector<std::string> boxes() const;
    static std::string plainBox(const std::string& text);
    static std::string errorBox(const std::string& text);

    std::string path(const std::string& name) const { return scratch.file(name); }
    std::string writeFile(const std::string& name, const Bytes& bytes) const;
    std::string writeBmp(const std::string& name, const BmpSetup& setup = {32, 32}) const;

    ScratchDir scratch;
    SystemFileSystem systemFiles;
    WatchedFileSystem files{systemFiles};
    RecordingDialogs dialogs;
    // The addresses the window opened, with their owners.
    std::vector<std::pair<HWND, std::string>> opened;
    NoPictures pictures;
    std::unique_ptr<TFormMain> form;
};

}  // namespace velmic::test
