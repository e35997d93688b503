#include "main_window_harness.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <utility>

#include "app/app_title.h"
#include "app/preview_image.h"
#include "app/status_panels.h"

namespace velmic::test {
namespace {

constexpr int kWorkLimitMilliseconds = 60'000;

}  // namespace

QString MainWindowHarness::plainBox(const QString& text) { return "plain|" + title() + "|" + text; }

QString MainWindowHarness::errorBox(const QString& text) { return "error|" + title() + "|" + text; }

// Uses the same layout as plainBox and errorBox, kind, caption and text, so the lists compare
// directly, as in "plain|Velmic|text".
QStringList MainWindowHarness::boxes() const {
    QStringList lines;
    for (const auto& box : dialogs.boxes()) {
        const QString kind = box.kind == MessageBoxSetup::Kind::Error ? "error" : "plain";
        lines.append(kind + "|" + box.caption + "|" + box.text);
    }
    return lines;
}

QString MainWindowHarness::title() { return applicationTitle(QStringLiteral("C:\\Program Files\\VELMIC.EXE")); }

MainWindowHarness::MainWindowHarness(FileSystem& files) : window(dialogs, files, opener, title()) {
    window.attachWindows(about, help);
}

bool MainWindowHarness::start() {
    window.show();
    window.activateWindow();
    // Under a real window manager on a busy machine activation takes seconds.
    return QTest::qWaitForWindowActive(&window, 30000);
}

// Looks up by object name. An unknown name gives null, so press needs one the window has.
QPushButton* MainWindowHarness::button(const char* name) const {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

QAction* MainWindowHarness::item(const char* name) const {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

PreviewImage* MainWindowHarness::image(const char* name) const {
    return window.findChild<PreviewImage*>(QString::fromLatin1(name));
}

QWidget* MainWindowHarness::widget(const char* name) const {
    return window.findChild<QWidget*>(QString::fromLatin1(name));
}

QString MainWindowHarness::panel(int index) const {
    return window.findChild<StatusPanels*>(QStringLiteral("StatusBar1"))->panelText(index);
}

// Returns true at once when nothing is running, and false when the limit passes first.
bool MainWindowHarness::waitForWork() {
    const QDeadlineTimer deadline(kWorkLimitMilliseconds);
    // Wakes the wait now and then, so that the deadline is heard.
    QTimer wake;
    wake.start(100);
    while (window.working()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A failed QVERIFY marks the test as failed but returns from this helper alone, so the calling
// test runs on.
void MainWindowHarness::click(const char* buttonName) {
    press(buttonName);
    QVERIFY(waitForWork());
}

// Does not wait, so a test can act while the work is still running.
void MainWindowHarness::press(const char* buttonName) { QTest::mouseClick(button(buttonName), Qt::LeftButton); }

void MainWindowHarness::trigger(const char* itemName) {
    item(itemName)->trigger();
    QVERIFY(waitForWork());
}

void MainWindowHarness::chooseCarrier(const QString& name) {
    // The answer must be queued before the click that opens the dialog.
    dialogs.choose(name);
    click("BitBtnCarrier");
}

void MainWindowHarness::chooseMessage(const QString& name) {
    dialogs.choose(name);
    click("BitBtnMessage");
}

void MainWindowHarness::run(const QString& saveName) {
    dialogs.choose(saveName);
    click("BitBtnRun");
}

}  // namespace velmic::test
