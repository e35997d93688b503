#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace velmic {

std::optional<QString> QtDialogs::runFileDialog(const FileDialogSetup& setup, const QString& initialName) {
    QFileDialog dialog(QApplication::activeWindow(), setup.title);
    const bool saving = setup.purpose == FileDialogSetup::Purpose::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name need not exist: the command that opens it reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is the user's choice; nothing asks again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!setup.filter.isEmpty()) dialog.setNameFilter(setup.filter);
    if (!setup.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

void QtDialogs::showBox(const MessageBoxSetup& box) {
    const auto icon = box.kind == MessageBoxSetup::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // No parent: the box is centred on the screen rather than on a window.
    QMessageBox message(icon, box.caption, box.text, QMessageBox::Ok);
    message.exec();
}

}  // namespace velmic
