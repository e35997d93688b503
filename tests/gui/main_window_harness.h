// The real main window with scripted dialogs and recording stand-ins for
// the About and Help windows and the browser, ready for a test to drive.
#pragma once

#include <QDialog>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/main_form.h"
#include "files/forwarding_file_system.h"
#include "recording_opener.h"
#include "scripted_dialogs.h"
#include "watched_file_system.h"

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

class MainWindowHarness {
public:
    // The application title the window's boxes are captioned with.
    static QString title();
    // A box as kind|caption|text, so a failing comparison prints all three.
    static QString plainBox(const QString& text);
    static QString errorBox(const QString& text);
    // Every box shown so far, described so.
    QStringList boxes() const;

    explicit MainWindowHarness(FileSystem& files);

    // Shows the window and waits until it is active, as at start-up.
    bool start();

    QPushButton* button(const char* name) const;
    QAction* item(const char* name) const;
    PreviewImage* image(const char* name) const;
    QString panel(int index) const;
    QWidget* widget(const char* name) const;

    // Waits until the work a command started has ended; true at once when
    // none is under way.
    bool waitForWork();

    // Clicks the button, then waits until the work it started has ended.
    void click(const char* buttonName);
    // Clicks the button and returns with its work still under way.
    void press(const char* buttonName);
    // Chooses the menu item, then waits until the work it started has ended.
    void trigger(const char* itemName);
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
