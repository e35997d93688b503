#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "windows/window_placement.h"

namespace velmic {

std::optional<QString> QtDialogs::runFileDialog(const FileDialogSetup& setup, const QString& initialName) {
    QFileDialog dialog(QApplication::activeWindow(), setup.title);
    const bool saving = setup.purpose == FileDialogSetup::Purpose::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name need not exist: the command that opens it reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is the user's choice; nothing asks again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog, never the desktop's: those (GTK's, KDE's, the portal's)
    // record the files chosen in the user's recent files.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!setup.filter.isEmpty()) dialog.setNameFilter(setup.filter);
    if (!setup.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(setup.defaultSuffix);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    centreOnEveryShow(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

void QtDialogs::showBox(const MessageBoxSetup& box) {
    const auto icon = box.kind == MessageBoxSetup::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox message(icon, box.caption, box.text, QMessageBox::Ok);
    centreOnEveryShow(message);
    message.exec();
}

}  // namespace velmic
