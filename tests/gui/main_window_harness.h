// The real main window with scripted dialogs and recording stand-ins for
// the About and Help windows and the browser, ready for a test to drive.
#pragma once

#include <QDialog>
#include <functional>

#include "app/main_form.h"
#include "recording_opener.h"
#include "scripted_dialogs.h"
#include "velmic/file_io.h"

class QAction;
class QPushButton;

namespace velmic {
class PreviewImage;
}  // namespace velmic

namespace velmic::test {

class CountingDialog final : public QDialog {
public:
    int exec() override {
        ++shown;
        return QDialog::Rejected;
    }
    int shown = 0;
};

// Another file system with a look at the moment the first byte of an
// output is written: by then the work has begun.
class WatchedFileSystem final : public FileSystem {
public:
    explicit WatchedFileSystem(FileSystem& inner) : m_inner(inner) {}

    std::unique_ptr<InputFile> openForReading(const std::string& name) override { return m_inner.openForReading(name); }
    std::unique_ptr<OutputFile> createOutput(const std::string& name) override;
    std::int64_t measure(const std::string& name) override { return m_inner.measure(name); }

    // Called once, at the first write of the next output created.
    std::function<void()> atFirstWrite;

private:
    FileSystem& m_inner;
};

class MainWindowHarness {
public:
    // The application title the window's boxes are captioned with.
    static QString title();

    explicit MainWindowHarness(FileSystem& files);

    // Shows the window and waits until it is active, as at start-up.
    bool start();

    QPushButton* button(const char* name) const;
    QAction* item(const char* name) const;
    PreviewImage* image(const char* name) const;
    QString panel(int index) const;
    QWidget* widget(const char* name) const;

    void click(const char* buttonName);
    // Presses Carrier with the dialog answering name.
    void chooseCarrier(const QString& name);
    void chooseMessage(const QString& name);
    void run(const QString& saveName);

    ScriptedDialogs dialogs;
    RecordingOpener opener;
    CountingDialog about;
    CountingDialog help;
    TFormMain window;
};

}  // namespace velmic::test
