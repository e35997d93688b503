// Dialogs that answer from a script instead of a person, and remember every
// dialog and box the window put up.
#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

#include "app/dialogs.h"

namespace velmic::test {

// A file dialog's setup and a box, as the window showed them.
struct ShownDialogSetup {
    FileDialogSetup::Purpose purpose = FileDialogSetup::Purpose::Open;
    QString title;
    QString filter;
    QString defaultSuffix;
};
struct ShownBox {
    MessageBoxSetup::Kind kind = MessageBoxSetup::Kind::Plain;
    QString caption;
    QString text;
};

class ScriptedDialogs final : public Dialogs {
public:
    struct FileDialogRun {
        ShownDialogSetup setup;
        QString initialName;
    };

    // The next file dialog returns name.
    void choose(const QString& name) { m_answers.push_back(name); }
    // The next file dialog is cancelled.
    void cancel() { m_answers.push_back(std::nullopt); }
    // Called while a box is up, as if the user looked at the screen then.
    void onBox(std::function<void(const ShownBox&)> look) { m_onBox = std::move(look); }

    std::optional<QString> runFileDialog(const FileDialogSetup& setup, const QString& initialName) override;
    void showBox(const MessageBoxSetup& box) override;

    const QList<FileDialogRun>& fileDialogs() const { return m_fileDialogs; }
    const QList<ShownBox>& boxes() const { return m_boxes; }
    // File dialogs that came without a scripted answer.
    int unanswered() const { return m_unanswered; }
    // Scripted answers that no file dialog has taken yet.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clearLog();

private:
    std::deque<std::optional<QString>> m_answers;
    std::function<void(const ShownBox&)> m_onBox;
    QList<FileDialogRun> m_fileDialogs;
    QList<ShownBox> m_boxes;
    int m_unanswered = 0;
};

}  // namespace velmic::test
