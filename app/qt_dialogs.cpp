#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace velmic {

std::optional<QString> QtDialogs::runFileDialog(const FileDialogSpec& spec, const QString& initialName) {
    QFileDialog dialog(QApplication::activeWindow(), spec.title);
    const bool saving = spec.purpose == FileDialogSpec::Purpose::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name need not exist: the command that opens it reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is the user's choice; nothing asks again.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!spec.filter.isEmpty()) dialog.setNameFilter(spec.filter);
    if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

void QtDialogs::showBox(const MessageBoxSpec& box) {
    const auto icon = box.kind == MessageBoxSpec::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // No parent: the box is centred on the screen rather than on a window.
    QMessageBox message(icon, box.caption, box.text, QMessageBox::Ok);
    message.exec();
}

}  // namespace velmic
