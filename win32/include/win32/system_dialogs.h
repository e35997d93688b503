// The Win32 window's dialogs as the system shows them: the common file
// dialogs, the system's message box, and the About and Help windows.
#pragma once

#include <windows.h>

#include "win32/dialogs.h"
#include "win32/info_window.h"

namespace velmic {

class SystemDialogs final : public Dialogs {
public:
    // programIcon gives the program icon at a size in pixels (a new icon the
    // caller destroys), nullptr for none; opener opens the About window's
    // link.
    explicit SystemDialogs(HICON (*programIcon)(int size), LinkOpener opener);

    std::optional<std::string> runFileDialog(HWND owner, const FileDialogSetup& setup,
                                             const std::string& initialName) override;
    void showBox(HWND owner, const MessageBoxSetup& box) override;
    void showAbout(HWND owner) override;
    void showHelp(HWND owner) override;

private:
    InfoWindow m_about;
    InfoWindow m_help;
};

}  // namespace velmic
