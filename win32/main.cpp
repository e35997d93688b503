#include <windows.h>

#include "velmic/windows_file_system.h"
#include "win32/main_form.h"
#include "win32/wic_picture_decoder.h"

namespace {

class NoDialogs final : public velmic::Dialogs {
public:
    std::optional<std::string> runFileDialog(HWND, const velmic::FileDialogSetup&, const std::string&) override {
        return std::nullopt;
    }
    void showBox(HWND, const velmic::MessageBoxSetup&) override {}
    void showAbout(HWND) override {}
    void showHelp(HWND) override {}
};

}  // namespace

// The program takes no arguments of its own: it opens no file it is given.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    NoDialogs dialogs;
    velmic::SystemFileSystem files;
    velmic::WicPictureDecoder decoder(files);
    TFormMain form(dialogs, files, decoder, "Velmic");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
