// Shows the program's windows under a real Wayland compositor, where a
// compositor places every window itself: the main window, the message and
// error boxes and the About and Help windows each appear, and nothing asks
// the compositor for what it cannot give, so Qt prints no warning.
// scripts/check-wayland runs it under weston's headless backend.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/info_window.h"
#include "app/qt_dialogs.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"
#include "shown_windows.h"
#include "window_core/message_box.h"

namespace {

// Generous: on a busy two-core machine a window takes seconds to appear.
constexpr int kWaitMs = 30000;

QStringList& warnings() {
    static QStringList seen;
    return seen;
}

QtMessageHandler& passedOn() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Notes every warning Qt gives, and lets the test's own output show it.
void noteWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg || type == QtCriticalMsg) warnings().append(message);
    if (passedOn() != nullptr) passedOn()(type, context, message);
}

bool appears(QWidget& window) {
    return QTest::qWaitFor([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); },
                           kWaitMs);
}

}  // namespace

class WaylandCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow();
    // clang-format off
    void boxes_data();
    // clang-format on
    void boxes();
    // clang-format off
    void aboutAndHelp_data();
    // clang-format on
    void aboutAndHelp();
    void cleanupTestCase();
};

void WaylandCheck::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        QFAIL("needs a Wayland compositor: run scripts/check-wayland");
    passedOn() = qInstallMessageHandler(noteWarnings);
}

void WaylandCheck::mainWindow() {
    velmic::SystemFileSystem files;
    velmic::test::MainWindowHarness h(files);
    h.window.show();
    QVERIFY2(appears(h.window), "the main window never appeared");
}

void WaylandCheck::boxes_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("message box") << false;
    QTest::newRow("error box") << true;
}

void WaylandCheck::boxes() {
    QFETCH(bool, error);
    bool appeared = false;
    QTimer::singleShot(0, this, [&] {
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = velmic::test::openDialog()) != nullptr; }, kWaitMs)) return;
        appeared = appears(*dialog);
        dialog->reject();
    });
    velmic::QtDialogs dialogs;
    const std::string title = "velmic";
    if (error) {
        dialogs.showBox(velmic::errorBox(title, "Bitmap image is not valid"));
    } else {
        dialogs.showBox(velmic::plainMessageBox(title, "Message file is NOT Ready"));
    }
    QVERIFY2(appeared, "the box never appeared");
}

void WaylandCheck::aboutAndHelp_data() { velmic::test::addInfoWindowRows(); }

void WaylandCheck::aboutAndHelp() {
    QFETCH(QString, which);
    velmic::test::RecordingOpener opener;
    const std::unique_ptr<velmic::InfoWindow> window = velmic::test::makeInfoWindow(which, opener);
    bool appeared = false;
    QTimer::singleShot(0, this, [&] {
        appeared = appears(*window);
        window->reject();
    });
    window->exec();
    QVERIFY2(appeared, "the window never appeared");
}

void WaylandCheck::cleanupTestCase() {
    qInstallMessageHandler(passedOn());
    QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(u'\n')));
}

QTEST_MAIN(WaylandCheck)
#include "wayland_check.moc"
