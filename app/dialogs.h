// The window's way to ask the user: file dialogs and message boxes behind
// one small interface, so tests can answer in place of a person.
#pragma once

#include <QString>
#include <optional>

#include "app/message_boxes.h"

namespace velmic {

struct FileDialogSetup {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    QString title;
    QString filter;         // empty: every file
    QString defaultSuffix;  // added to a typed name that has none; empty: nothing added
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen file name, or nothing when the user cancels. initialName is
    // the name the dialog opens with.
    virtual std::optional<QString> runFileDialog(const FileDialogSetup& setup, const QString& initialName) = 0;
    // A modal box; returns once the user has closed it.
    virtual void showBox(const MessageBoxSetup& box) = 0;
};

// A file dialog that lives as long as the window and opens with the file
// name last chosen in it, or, before any was, with the name proposed.
class FileDialog {
public:
    explicit FileDialog(FileDialogSetup setup) : m_setup(std::move(setup)) {}

    std::optional<QString> run(Dialogs& dialogs, const QString& proposedName = {});
    // A name chosen another way, as if the dialog had returned it.
    QString take(const QString& name);

private:
    FileDialogSetup m_setup;
    QString m_fileName;
};

// The window's four dialogs.
FileDialogSetup openPictureDialogSetup();
FileDialogSetup openDialogSetup();
FileDialogSetup savePictureDialogSetup();
FileDialogSetup saveDialogSetup();

}  // namespace velmic
