// The real dialogs and message boxes, shown with Qt.
#pragma once

#include "app/dialogs.h"

namespace velmic {

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> runFileDialog(const FileDialogSpec& spec, const QString& initialName) override;
    void showBox(const MessageBoxSpec& box) override;
};

}  // namespace velmic
