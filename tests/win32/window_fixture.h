// The main window created for real, with recording dialogs, the system's
// files and a picture decoder that reads nothing, and the means to wait
// for it: its messages pumped until a condition holds or a deadline passes.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>

#include "recording_dialogs.h"
#include "velmic/windows_file_system.h"
#include "win32/main_form.h"

namespace velmic {

// Reads no icon and no embedded picture.
class NoPictures final : public PictureDecoder {
public:
    DecodedPicture decodeIcon(const std::string&) override { return {}; }
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>&, BitmapCompression, int, int) override {
        return {};
    }
};

// Handles the thread's messages until done() holds, for at most
// timeoutMs; returns whether it came to hold.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);
// Handles the messages waiting now, and those they post in turn.
void pumpWaiting();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND window() const { return form->handle(); }
    RECT clientRect() const;

    RecordingDialogs dialogs;
    SystemFileSystem files;
    NoPictures pictures;
    std::unique_ptr<TFormMain> form;
};

}  // namespace velmic
