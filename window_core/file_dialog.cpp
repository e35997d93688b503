/*
 * Runs a file dialog through WindowServices and remembers the name chosen; the setup functions
 * supply what sets one dialog apart from another.
 */
#include "window_core/file_dialog.h"

#include "window_core/window_services.h"
#include "window_core/window_texts.h"

namespace velmic {

std::optional<std::string> FileDialog::run(WindowServices& services, const std::string& proposedName) {
    // The proposal counts only while no name is remembered; after a choice, a later proposal is
    // ignored.
    auto chosen = services.runFileDialog(m_setup, m_fileName.empty() ? proposedName : m_fileName);
    // A cancelled dialog keeps the last name it was closed with.
    if (chosen) take(*chosen);
    return chosen;
}

std::string FileDialog::take(const std::string& name) {
    m_fileName = name;
    return name;
}

FileDialogSetup openPictureDialogSetup() {
    return {FileDialogSetup::Purpose::Open, texts::kOpenPictureTitle, texts::kPictureFilter, {}};
}

FileDialogSetup openDialogSetup() { return {FileDialogSetup::Purpose::Open, texts::kOpenTitle, {}, {}}; }

// The one setup with a default suffix: a picture name typed without an extension gets it.
FileDialogSetup savePictureDialogSetup() {
    return {FileDialogSetup::Purpose::Save, texts::kSavePictureTitle, texts::kPictureFilter, texts::kPictureSuffix};
}

FileDialogSetup saveDialogSetup() { return {FileDialogSetup::Purpose::Save, texts::kSaveTitle, {}, {}}; }

}  // namespace velmic
