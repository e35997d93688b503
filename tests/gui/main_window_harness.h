// The real main window with scripted dialogs and recording stand-ins for
// the About and Help windows and the browser, ready for a test to drive.
#pragma once

#include <QDialog>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/main_form.h"
#include "recording_opener.h"
#include "scripted_dialogs.h"
#include "velmic/forwarding_file_system.h"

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

// Holds the thread that comes to it until the test opens it, so that a test
// can look at the window while its work is under way. A thread held longer
// than the limit goes on by itself, so a window that waits for its own work
// fails the test instead of hanging it.
class Gate {
public:
    // Called from the work.
    void pass();
    // Called from the test.
    bool reached() const { return m_reached; }
    void open();
    bool timedOut() const { return m_timedOut; }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_timedOut{false};
};

// Another file system with a look at the moments work reaches it: a file
// opened for reading, each write of an output. The looks are called on the
// thread that does the work.
class WatchedFileSystem final : public ForwardingFileSystem {
public:
    explicit WatchedFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;

    // Called before each write of the next output created, with the count
    // of bytes written to it so far: 0 at the first, when the work has begun.
    // That output then takes every byte through write(). Outputs created
    // while it is not set are left as they are.
    std::function<void(std::int64_t written)> atWrite;
    // Called as each output is created, with its name and what was asked of it.
    std::function<void(const std::string&, const OutputPolicy&)> atCreating;
    // Called as each file is opened for reading, with its name. Set and
    // cleared only while no work is under way.
    std::function<void(const std::string&)> atOpening;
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
