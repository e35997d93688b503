#include "app/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>

#include "app/window_placement.h"
#include "resources/program_icon.h"

namespace velmic {

// The program keeps nothing between runs, which for a tool that hides files
// means it leaves no trace of which files were used. Qt's file dialog would
// write its history and last folder into the user's settings
// (~/.config/QtProject.conf) whenever one closes, and nothing turns that
// off; so the user's settings are placed where no file can be made or read:
// inside /dev/null, which is no folder. Every write then fails quietly. It
// is done here, where the dialogs are, so that no one who shows them can
// forget it; the program has no settings of its own to lose.
QtDialogs::QtDialogs() {
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

std::optional<QString> QtDialogs::runFileDialog(const FileDialogSetup& setup, const QString& initialName) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(setup.title));
    dialog.setWindowIcon(programIcon());
    const bool saving = setup.purpose == FileDialogSetup::Purpose::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name need not exist: the command that opens it reports the failure.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.askBeforeReplacing);
    // Qt's own dialog, never the desktop's: those (GTK's, KDE's, the portal's)
    // record the files chosen in the user's recent files.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!setup.filter.empty()) dialog.setNameFilter(QString::fromStdString(setup.filter));
    if (!setup.defaultSuffix.empty()) dialog.setDefaultSuffix(QString::fromStdString(setup.defaultSuffix));
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    centreOnEveryShow(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first();
}

void QtDialogs::showBox(const MessageBoxSetup& box) {
    const auto icon = box.kind == MessageBoxSetup::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // Without a parent a box would show the window manager's generic icon.
    // A box is as large as its text needs, so it offers no maximise button
    // where the window manager takes the hint.
    QMessageBox message(icon, QString::fromStdString(box.caption), QString::fromStdString(box.text), QMessageBox::Ok,
                        nullptr,
                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
    message.setWindowIcon(programIcon());
    centreOnEveryShow(message);
    message.exec();
}

}  // namespace velmic
