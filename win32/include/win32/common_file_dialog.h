// The file dialogs through the system's common open and save dialogs.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <optional>
#include <string>

#include "window_core/file_dialog.h"

namespace velmic {

// A child dialog placed inside the common dialog, and the hook that runs it.
// The hook calls placeFileDialog with every message it gets.
struct FileDialogExtension {
    const DLGTEMPLATE* childTemplate = nullptr;
    LPOFNHOOKPROC hook = nullptr;
    LPARAM hookData = 0;
};

// Centres the common dialog on the screen once it has taken its size; for a
// hook, with each message it gets.
void placeFileDialog(HWND child, UINT message, LPARAM lParam);

// Runs the dialog the setup describes, opening in initialName's folder with
// its name, and returns the chosen name (UTF-8), or nothing when the user
// cancels; throws std::runtime_error when the dialog cannot be shown. A typed
// name need not exist; an existing one is taken without a question unless the
// setup asks before replacing.
std::optional<std::string> runCommonFileDialog(HWND owner, const FileDialogSetup& setup, const std::string& initialName,
                                               const FileDialogExtension* extension = nullptr);

}  // namespace velmic
