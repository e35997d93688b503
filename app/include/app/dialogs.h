// The Qt window's way to ask the user: file dialogs and message boxes behind
// one small interface, so tests can answer in place of a person.
#pragma once

#include <QString>
#include <optional>

#include "window_core/file_dialog.h"
#include "window_core/message_box.h"

namespace velmic {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen file name, or nothing when the user cancels. initialName is
    // the name the dialog opens with.
    virtual std::optional<QString> runFileDialog(const FileDialogSetup& setup, const QString& initialName) = 0;
    // A modal box; returns once the user has closed it.
    virtual void showBox(const MessageBoxSetup& box) = 0;
};

}  // namespace velmic
