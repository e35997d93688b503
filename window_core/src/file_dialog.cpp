#include "window_core/file_dialog.h"

#include "window_core/window_services.h"
#include "window_core/window_texts.h"

namespace velmic {

std::optional<std::string> FileDialog::run(WindowServices& services, const std::string& proposedName) {
    auto chosen = services.runFileDialog(m_setup, m_fileName.empty() ? proposedName : m_fileName);
    // A cancelled dialog keeps the last name it was closed with.
    if (chosen) take(*chosen);
    return chosen;
}

std::string FileDialog::take(const std::string& name) {
    m_fileName = name;
    return name;
}

// A save dialog asks before it replaces a file: a name the dialog opens with
// (the one last chosen in it) is one Enter away from replacing an earlier
// result. An open dialog reads and replaces nothing, so it never asks.
constexpr bool kSaveAsksBeforeReplacing = true;

FileDialogSetup openPictureDialogSetup() {
    return {FileDialogSetup::Purpose::Open, texts::kOpenPictureTitle, texts::kPictureFilter, {}, false};
}

FileDialogSetup openDialogSetup() { return {FileDialogSetup::Purpose::Open, texts::kOpenTitle, {}, {}, false}; }

FileDialogSetup savePictureDialogSetup() {
    return {FileDialogSetup::Purpose::Save, texts::kSavePictureTitle, texts::kPictureFilter, texts::kPictureSuffix,
            kSaveAsksBeforeReplacing};
}

FileDialogSetup saveDialogSetup() {
    return {FileDialogSetup::Purpose::Save, texts::kSaveTitle, {}, {}, kSaveAsksBeforeReplacing};
}

}  // namespace velmic
