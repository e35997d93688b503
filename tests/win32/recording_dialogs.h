// Dialogs that answer in place of a person: file dialogs return the names
// queued for them, and every dialog and box is recorded as it was asked.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "win32/dialogs.h"

namespace velmic {

class RecordingDialogs final : public Dialogs {
public:
    struct FileDialogCall {
        std::string title;
        std::string initialName;
        HWND owner = nullptr;
    };

    std::optional<std::string> runFileDialog(HWND owner, const FileDialogSetup& setup,
                                             const std::string& initialName) override;
    void showBox(HWND owner, const MessageBoxSetup& box) override;
    void showAbout(HWND owner) override;
    void showHelp(HWND owner) override;

    // The answers the next file dialogs give, in order; nothing: cancelled.
    std::deque<std::optional<std::string>> answers;

    std::vector<FileDialogCall> fileDialogs;
    std::vector<MessageBoxSetup> boxes;
    std::vector<HWND> boxOwners;
    int aboutShown = 0;
    int helpShown = 0;
};

}  // namespace velmic
