#include "app/dialogs.h"

#include "app/window_texts.h"

namespace velmic {

std::optional<QString> FileDialog::run(Dialogs& dialogs) {
    auto chosen = dialogs.runFileDialog(m_spec, m_fileName);
    // A cancelled dialog keeps the last name it was closed with.
    if (chosen) m_fileName = *chosen;
    return chosen;
}

FileDialogSpec openPictureDialogSpec() {
    return {FileDialogSpec::Purpose::Open, QString::fromUtf8(texts::kOpenPictureTitle),
            QString::fromUtf8(texts::kPictureFilter), {}};
}

FileDialogSpec openDialogSpec() {
    return {FileDialogSpec::Purpose::Open, QString::fromUtf8(texts::kOpenTitle), {}, {}};
}

FileDialogSpec savePictureDialogSpec() {
    return {FileDialogSpec::Purpose::Save, QString::fromUtf8(texts::kSavePictureTitle),
            QString::fromUtf8(texts::kPictureFilter), QString::fromUtf8(texts::kPictureSuffix)};
}

FileDialogSpec saveDialogSpec() {
    return {FileDialogSpec::Purpose::Save, QString::fromUtf8(texts::kSaveTitle), {}, {}};
}

}  // namespace velmic
