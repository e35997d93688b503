#include <windows.h>

#include "velmic/windows_file_system.h"
#include "win32/main_form.h"

namespace {

// Reads no icon and no embedded picture: such previews stay empty.
class NoPictureDecoder final : public velmic::PictureDecoder {
public:
    velmic::DecodedPicture decodeIcon(const std::string&) override { return {}; }
    velmic::DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>&, velmic::BitmapCompression, int,
                                          int) override {
        return {};
    }
};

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
    NoPictureDecoder decoder;
    velmic::SystemFileSystem files;
    TFormMain form(dialogs, files, decoder, "Velmic");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
