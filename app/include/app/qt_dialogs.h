// The real dialogs and message boxes, shown with Qt.
#pragma once

#include "app/dialogs.h"

namespace velmic {

class QtDialogs final : public Dialogs {
public:
    // From here on the process keeps no user settings (see the source).
    QtDialogs();

    std::optional<QString> runFileDialog(const FileDialogSetup& setup, const QString& initialName) override;
    void showBox(const MessageBoxSetup& box) override;
};

}  // namespace velmic
