// The Win32 window's way to ask the user and to show its secondary windows:
// the file dialogs, the message boxes, and the About and Help windows behind
// one small interface, so tests can answer in place of a person.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "window_core/file_dialog.h"
#include "window_core/message_box.h"

namespace velmic {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen file name (UTF-8), or nothing when the user cancels.
    // initialName is the name the dialog opens with.
    virtual std::optional<std::string> runFileDialog(HWND owner, const FileDialogSetup& setup,
                                                     const std::string& initialName) = 0;
    // A modal box; returns once the user has closed it.
    virtual void showBox(HWND owner, const MessageBoxSetup& box) = 0;
    // The About and Help windows, modal; each returns once it is closed.
    virtual void showAbout(HWND owner) = 0;
    virtual void showHelp(HWND owner) = 0;
};

}  // namespace velmic
