/*
 * Runs file dialogs that remember their last chosen name, and supplies the setups for opening and
 * saving pictures and other files.
 */
#include "app/dialogs.h"

#include "app/window_texts.h"

namespace velmic {

std::optional<QString> FileDialog::run(Dialogs& dialogs, const QString& proposedName) {
    // A remembered name takes precedence over the proposal, which counts only while no name is
    // remembered.
    auto chosen = dialogs.runFileDialog(m_setup, m_fileName.isEmpty() ? proposedName : m_fileName);
    // A cancelled dialog keeps the last name it was closed with.
    if (chosen) take(*chosen);
    return chosen;
}

QString FileDialog::take(const QString& name) {
    m_fileName = name;
    return name;
}

FileDialogSetup openPictureDialogSetup() {
    return {FileDialogSetup::Purpose::Open,
            QString::fromUtf8(texts::kOpenPictureTitle),
            QString::fromUtf8(texts::kPictureFilter),
            {}};
}

FileDialogSetup openDialogSetup() {
    return {FileDialogSetup::Purpose::Open, QString::fromUtf8(texts::kOpenTitle), {}, {}};
}

// Of the two save setups only this one carries a suffix; the other leaves both filter and suffix
// empty.
FileDialogSetup savePictureDialogSetup() {
    return {FileDialogSetup::Purpose::Save, QString::fromUtf8(texts::kSavePictureTitle),
            QString::fromUtf8(texts::kPictureFilter), QString::fromUtf8(texts::kPictureSuffix)};
}

FileDialogSetup saveDialogSetup() {
    return {FileDialogSetup::Purpose::Save, QString::fromUtf8(texts::kSaveTitle), {}, {}};
}

}  // namespace velmic
