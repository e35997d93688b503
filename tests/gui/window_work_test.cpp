// The main window while its work is under way: the work is held at a gate in
// the file system while the test looks at the window. It keeps answering and
// painting, its commands do nothing, panel 1 shows how far a run has got, and
// Esc, closing and termination signals stop a run without leaving anything.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qt_dialogs.h"
#include "app/status_panels.h"
#include "app/stop_signals.h"
#include "bmp_fixture.h"
#include "codec/engine.h"
#include "main_window_harness.h"
#include "recording_opener.h"
#include "typed_files.h"
#include "window_fixture.h"

using velmic::test::Bytes;
using velmic::test::Gate;
using velmic::test::kDecryptDone;
using velmic::test::kEncryptDone;
using velmic::test::MainWindowHarness;

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The enabled states of the commands that depend on the carrier.
QList<bool> commandStates(const MainWindowHarness& h) {
    return {h.button("BitBtnMessage")->isEnabled(), h.item("Message1")->isEnabled(), h.button("BitBtnRun")->isEnabled(),
            h.item("Run1")->isEnabled()};
}

// Runs the program's event loop, calling whileRunning from inside it, until
// the loop is ended; true when it ended with 0 within 20 seconds.
bool loopEnds(const std::function<void()>& whileRunning) {
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(20'000);
    QTimer::singleShot(0, qApp, whileRunning);
    return QCoreApplication::exec() == 0;
}

// Whether the process runs the program and has installed its handlers for
// the signals, as the system sees it. Between fork and exec a child still
// has its parent's handlers.
bool runsCatching(pid_t process, const char* program, std::initializer_list<int> signalNumbers) {
    const std::string folder = "/proc/" + std::to_string(process);
    std::error_code error;
    if (std::filesystem::read_symlink(folder + "/exe", error) != std::filesystem::canonical(program, error))
        return false;
    std::ifstream status(folder + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        for (const int signalNumber : signalNumbers)
            if (!(mask & (1ULL << (signalNumber - 1)))) return false;
        return true;
    }
    return false;
}

}  // namespace

class WindowWorkTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // clang-format off
    void windowAnswersWhileWorkIsHeld_data();
    // clang-format on
    void windowAnswersWhileWorkIsHeld();
    // clang-format off
    void commandsDoNothingWhileWorking_data();
    // clang-format on
    void commandsDoNothingWhileWorking();
    // clang-format off
    void progressFillsThePanelBehindItsText_data();
    // clang-format on
    void progressFillsThePanelBehindItsText();
    void growingFillIsDrawnOnceAFrameToItsLastStep();
    // clang-format off
    void stoppingARunLeavesNothing_data();
    // clang-format on
    void stoppingARunLeavesNothing();
    void closingDuringAPreviewClosesWhenItEnds();
    // clang-format off
    void signalStopsTheWindow_data();
    // clang-format on
    void signalStopsTheWindow();
    // clang-format off
    void signalEndsTheProgramWithADialogOrBoxOpen_data();
    // clang-format on
    void signalEndsTheProgramWithADialogOrBoxOpen();
    // clang-format off
    void signalEndsTheProgram_data();
    // clang-format on
    void signalEndsTheProgram();

private:
    // A carrier made by the codec, holding message.
    QString writeCrypticCarrier(const QString& name, const velmic::test::BmpSetup& setup, const Bytes& message);
    QStringList scratchEntries() const;

    // Gets the window ready for work of that kind (preview, hide or
    // recover) and starts it, held at the gate: a preview where its carrier
    // is opened, a run once heldAt bytes of its output are written.
    void startHeldWork(const QString& work, std::int64_t heldAt = 0);
    // Lets the held work go on and waits until it has ended.
    void releaseWork();

    std::unique_ptr<Gate> m_gate;
    QString m_output;       // of the held run
    Bytes m_message;        // hidden by the held run, or recovered by it
    QString m_nextCarrier;  // chosen by the held preview
    QStringList m_entriesBeforeRun;
};

void WindowWorkTest::init() {
    m_gate = std::make_unique<Gate>();
    WindowFixture::init();
}

void WindowWorkTest::cleanup() {
    // Never leave work held, whatever failed.
    m_gate->open();
    const bool workEnded = h().waitForWork();
    WindowFixture::cleanup();
    QVERIFY(workEnded);
    QVERIFY2(!m_gate->timedOut(), "the window waited for its own work");
}

QString WindowWorkTest::writeCrypticCarrier(const QString& name, const velmic::test::BmpSetup& setup,
                                            const Bytes& message) {
    const QString clean = writeBmp("clean-" + name, setup);
    const QString hidden = writeFile("message-" + name, message);
    const velmic::Outcome outcome = velmic::hideFile(
        systemFiles(), {clean.toStdString(), hidden.toStdString(), scratch().file(name.toStdString())});
    if (outcome.kind != velmic::OutcomeKind::Done) qFatal("cannot make a cryptic carrier");
    QFile::remove(clean);
    QFile::remove(hidden);
    return path(name);
}

QStringList WindowWorkTest::scratchEntries() const {
    QStringList names;
    for (const std::string& entry : scratch().entries()) names.append(qs(entry));
    return names;
}

void WindowWorkTest::startHeldWork(const QString& work, std::int64_t heldAt) {
    Gate& gate = *m_gate;
    if (work == "preview") {
        // From a clean carrier, where every command is enabled.
        h().chooseCarrier(writeBmp("before.bmp", {64, 64}));
        m_nextCarrier = writeBmp("next.bmp", {100, 80, 24, false, 1000});
        files().atOpening = [&gate, held = m_nextCarrier.toStdString()](const std::string& name) {
            if (name == held) gate.pass();
        };
        h().dialogs.choose(m_nextCarrier);
        h().press("BitBtnCarrier");
    } else {
        // 3 MiB in blocks of 256 KiB: many progress reports.
        const velmic::test::BmpSetup carrier{1024, 1024, 24, false, 0, 3};
        m_message = velmic::test::patternBytes(300'000, 5);
        if (work == "hide") {
            h().chooseCarrier(writeBmp("carrier.bmp", carrier));
            h().chooseMessage(writeFile("message.bin", m_message));
        } else {
            h().chooseCarrier(writeCrypticCarrier("carrier.bmp", carrier, m_message));
        }
        m_output = path(work == "hide" ? "out.bmp" : "out.bin");
        files().atWrite = [&gate, heldAt](std::int64_t written) {
            if (written >= heldAt) gate.pass();
        };
        h().dialogs.clearLog();
        m_entriesBeforeRun = scratchEntries();
        h().dialogs.choose(m_output);
        h().press("BitBtnRun");
    }
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }));
    QVERIFY(h().window.working());
}

void WindowWorkTest::releaseWork() {
    m_gate->open();
    QVERIFY(h().waitForWork());
    files().atOpening = nullptr;
    QVERIFY(!m_gate->timedOut());
}

// ---- the window answers ----------------------------------------------------

void WindowWorkTest::windowAnswersWhileWorkIsHeld_data() {
    QTest::addColumn<QString>("work");
    QTest::newRow("preview of a carrier") << "preview";
    QTest::newRow("hiding") << "hide";
    QTest::newRow("recovering") << "recover";
}

void WindowWorkTest::windowAnswersWhileWorkIsHeld() {
    QFETCH(QString, work);
    startHeldWork(work);

    // Here at all with the work held: the command returned to the event
    // loop. The loop goes on running timers and painting.
    bool timerRan = false;
    QTimer::singleShot(0, &h().window, [&] { timerRan = true; });
    QTRY_VERIFY(timerRan);
    PaintCounter paints(h().widget("StatusBar1"));
    h().widget("StatusBar1")->update();
    QTRY_VERIFY(paints.count > 0);
    QVERIFY(h().window.working());

    releaseWork();
    QVERIFY(!h().window.working());
    if (work == "preview") {
        QVERIFY(h().boxes().isEmpty());
        QCOMPARE(h().panel(2), QString("Message Size: 1000"));
        QCOMPARE(h().window.core().runMode(), velmic::MainWindowCore::kDecryptMode);
    } else {
        QCOMPARE(h().panel(1), QString("OK"));
        QCOMPARE(h().boxes(),
                 QStringList{MainWindowHarness::plainBox((work == "hide" ? kEncryptDone : kDecryptDone) + m_output)});
    }
}

// ---- commands do nothing ---------------------------------------------------

void WindowWorkTest::commandsDoNothingWhileWorking_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("input");
    for (const char* work : {"preview", "hide"}) {
        for (const char* input : {"BitBtnCarrier", "BitBtnMessage", "BitBtnRun", "Carrier1", "Message1", "Run1",
                                  "Enter on the status bar", "Space on Run"}) {
            QTest::addRow("%s, %s", work, input) << work << input;
        }
    }
    // A preview cannot be cancelled: Esc lets it end as it would.
    QTest::newRow("preview, Esc") << "preview"
                                  << "Esc";
}

void WindowWorkTest::commandsDoNothingWhileWorking() {
    QFETCH(QString, work);
    QFETCH(QString, input);
    startHeldWork(work);
    const QList<bool> statesBefore = commandStates(h());
    const auto dialogsBefore = h().dialogs.fileDialogs().size();

    // No answer is scripted: a dialog that opened would fail the test.
    if (input.startsWith("BitBtn")) {
        h().press(qPrintable(input));
    } else if (input.endsWith("1")) {
        h().item(qPrintable(input))->trigger();
    } else if (input == "Enter on the status bar") {
        h().widget("StatusBar1")->setFocus();
        QTest::keyClick(h().widget("StatusBar1"), Qt::Key_Enter);
    } else if (input == "Space on Run") {
        h().button("BitBtnRun")->setFocus();
        QTest::keyClick(h().button("BitBtnRun"), Qt::Key_Space);
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QCOMPARE(h().dialogs.fileDialogs().size(), dialogsBefore);
    // Ignored, not greyed out.
    QCOMPARE(commandStates(h()), statesBefore);
    QVERIFY(h().window.working());

    releaseWork();
    QCOMPARE(h().dialogs.fileDialogs().size(), dialogsBefore);
    if (work == "preview") {
        // The new carrier's state, whole: a cryptic carrier.
        QVERIFY(h().boxes().isEmpty());
        QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), m_nextCarrier);
        QCOMPARE(h().window.core().runMode(), velmic::MainWindowCore::kDecryptMode);
        QCOMPARE(commandStates(h()), QList<bool>({false, false, true, true}));
        QCOMPARE(h().panel(0), QString("Carrier: %1  cryptic 100 X 80").arg(QFileInfo(m_nextCarrier).size()));
    } else {
        QCOMPARE(h().boxes(), QStringList{MainWindowHarness::plainBox(kEncryptDone + m_output)});
        QCOMPARE(h().panel(1), QString("OK"));
    }

    // The commands answer again once the work is over.
    h().dialogs.cancel();
    h().click("BitBtnRun");
    QCOMPARE(h().dialogs.fileDialogs().size(), dialogsBefore + 1);
}

// ---- progress --------------------------------------------------------------

// Work reports up to a thousand steps, each through the event loop; the panel
// draws a growing fill at most once a frame (20 ms), yet always draws the
// last step. A fill that appears or goes is drawn at once.
void WindowWorkTest::growingFillIsDrawnOnceAFrameToItsLastStep() {
    velmic::StatusPanels bar({100, 100}, 50);
    bar.resize(200, 18);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* panel = bar.findChild<QLabel*>("StatusPanel0");
    struct PaintWatch final : QObject {
        velmic::StatusPanels* bar = nullptr;
        int paints = 0;
        std::optional<int> drawn;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                ++paints;
                drawn = bar->panelProgress(0);
            }
            return false;
        }
    } watch;
    watch.bar = &bar;
    panel->installEventFilter(&watch);

    bar.setPanelProgress(0, 0);
    QTRY_COMPARE(watch.drawn, std::optional<int>(0));
    watch.paints = 0;
    QElapsedTimer steps;
    steps.start();
    for (int permille = 1; permille <= 1000; ++permille) {
        bar.setPanelProgress(0, permille);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(watch.drawn, std::optional<int>(1000));
    // One drawing at most per frame that passed, and the one that catches up.
    // (Qt's coarse timers may fire up to 5% early.)
    const qint64 frames = steps.elapsed() / 19 + 2;
    QVERIFY2(watch.paints <= frames,
             qPrintable(QString("%1 drawings in %2 ms").arg(watch.paints).arg(steps.elapsed())));

    bar.clearPanelProgress(0);
    QTRY_COMPARE(watch.drawn, std::optional<int>());
}

void WindowWorkTest::progressFillsThePanelBehindItsText_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<qint64>("heldAt");  // bytes of output: about half of it
    QTest::newRow("hiding") << "hide" << qint64{1'000'000};
    QTest::newRow("recovering") << "recover" << qint64{150'000};
}

void WindowWorkTest::progressFillsThePanelBehindItsText() {
    QFETCH(QString, work);
    QFETCH(qint64, heldAt);
    auto* bar = h().window.findChild<velmic::StatusPanels*>("StatusBar1");
    auto* panel = h().window.findChild<QLabel*>("StatusPanel1");
    startHeldWork(work, heldAt);

    QTRY_VERIFY(bar->panelProgress(1).value_or(0) > 0);
    const int permille = *bar->panelProgress(1);
    QVERIFY2(permille > 100 && permille < 900, qPrintable(QString("%1 thousandths").arg(permille)));
    // The words stay as they are; the fill lies behind them.
    QCOMPARE(h().panel(1), QString("running..."));
    const QImage during = panel->grab().toImage();
    const int middle = during.height() / 2;
    const int filledX = 3;
    const int emptyX = during.width() - 4;

    releaseWork();
    QCOMPARE(h().panel(1), QString("OK"));
    QCOMPARE(bar->panelProgress(1), std::nullopt);
    const QImage after = panel->grab().toImage();
    QCOMPARE(after.pixel(filledX, middle), after.pixel(emptyX, middle));
    QVERIFY(during.pixel(filledX, middle) != after.pixel(filledX, middle));
    QCOMPARE(during.pixel(emptyX, middle), after.pixel(emptyX, middle));
    QCOMPARE(velmic::test::readFileBytes(m_output.toStdString()).size(),
             work == "hide" ? QFileInfo(QString::fromStdString(h().window.core().carrierFileName())).size()
                            : qint64(m_message.size()));
}

// ---- stopping --------------------------------------------------------------

void WindowWorkTest::stoppingARunLeavesNothing_data() {
    QTest::addColumn<QString>("how");   // Esc, close box, Exit1, BitBtnClose
    QTest::addColumn<QString>("work");  // hide, recover
    QTest::addColumn<bool>("existing");
    QTest::newRow("Esc, hiding to a new name") << "Esc"
                                               << "hide" << false;
    QTest::newRow("Esc, hiding over a file") << "Esc"
                                             << "hide" << true;
    QTest::newRow("Esc, recovering over a file") << "Esc"
                                                 << "recover" << true;
    QTest::newRow("close box, hiding over a file") << "close box"
                                                   << "hide" << true;
    QTest::newRow("close box, recovering to a new name") << "close box"
                                                         << "recover" << false;
    QTest::newRow("Exit1, hiding over a file") << "Exit1"
                                               << "hide" << true;
    QTest::newRow("BitBtnClose, recovering over a file") << "BitBtnClose"
                                                         << "recover" << true;
}

void WindowWorkTest::stoppingARunLeavesNothing() {
    QFETCH(QString, how);
    QFETCH(QString, work);
    QFETCH(bool, existing);
    const Bytes before = velmic::test::patternBytes(777, 9);
    const QString output = path(work == "hide" ? "out.bmp" : "out.bin");
    if (existing) writeFile(QFileInfo(output).fileName(), before);
    startHeldWork(work, 100'000);

    if (how == "Esc") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (how == "close box") h().window.windowHandle()->close();
    if (how == "Exit1") h().item("Exit1")->trigger();
    if (how == "BitBtnClose") h().press("BitBtnClose");
    // The work stops first.
    QVERIFY(h().window.isVisible());
    QVERIFY(h().window.working());

    releaseWork();
    QVERIFY(h().boxes().isEmpty());
    QCOMPARE(scratchEntries(), m_entriesBeforeRun);
    QCOMPARE(QFileInfo::exists(output), existing);
    if (existing) QCOMPARE(velmic::test::readFileBytes(output.toStdString()), before);
    if (how != "Esc") {
        QVERIFY(!h().window.isVisible());
        return;
    }
    QVERIFY(h().window.isVisible());
    QCOMPARE(h().panel(1), QString("cancelled"));

    // Nothing is reset: Run again does the whole work.
    files().atWrite = nullptr;
    h().run(output);
    QCOMPARE(h().panel(1), QString("OK"));
    QCOMPARE(h().boxes(),
             QStringList{MainWindowHarness::plainBox((work == "hide" ? kEncryptDone : kDecryptDone) + output)});
    if (work == "recover") QCOMPARE(velmic::test::readFileBytes(output.toStdString()), m_message);
}

void WindowWorkTest::closingDuringAPreviewClosesWhenItEnds() {
    startHeldWork("preview");
    h().window.windowHandle()->close();
    QVERIFY(h().window.isVisible());
    releaseWork();
    QVERIFY(!h().window.isVisible());
    QVERIFY(h().boxes().isEmpty());
}

// ---- termination signals ---------------------------------------------------

void WindowWorkTest::signalStopsTheWindow_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("running");
    QTest::newRow("SIGTERM during a run") << SIGTERM << true;
    QTest::newRow("SIGINT during a run") << SIGINT << true;
    QTest::newRow("SIGHUP during a run") << SIGHUP << true;
    QTest::newRow("SIGTERM with nothing under way") << SIGTERM << false;
}

// The program's own wiring: a run is cancelled and the program's loop ends
// once the work has stopped.
void WindowWorkTest::signalStopsTheWindow() {
    QFETCH(int, signalNumber);
    QFETCH(bool, running);
    velmic::StopSignals stopSignals;
    int heard = 0;
    connect(&stopSignals, &velmic::StopSignals::stopRequested, &h().window, [&](int signal) {
        heard = signal;
        h().window.core().stopRequested();
    });
    if (running) startHeldWork("hide", 100'000);
    const QStringList entries = running ? m_entriesBeforeRun : scratchEntries();

    bool waitedForTheWork = false;
    QVERIFY(loopEnds([&] {
        QCOMPARE(::raise(signalNumber), 0);
        if (!running) return;
        // The loop goes on while the work stops.
        QTimer::singleShot(200, qApp, [&] {
            waitedForTheWork = heard == signalNumber && h().window.working();
            m_gate->open();
        });
    }));
    QCOMPARE(heard, signalNumber);
    QCOMPARE(waitedForTheWork, running);
    QVERIFY(!h().window.working());
    QCOMPARE(scratchEntries(), entries);
    QVERIFY(h().boxes().isEmpty());
}

void WindowWorkTest::signalEndsTheProgramWithADialogOrBoxOpen_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("file dialog") << "dialog";
    QTest::newRow("message box") << "box";
}

// The real dialogs: a file dialog's or a box's own loop ends too, and no
// box follows.
void WindowWorkTest::signalEndsTheProgramWithADialogOrBoxOpen() {
    QFETCH(QString, open);
    h().window.hide();
    velmic::QtDialogs dialogs;
    velmic::test::RecordingOpener opener;
    TFormMain window(dialogs, files(), opener, MainWindowHarness::title());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    velmic::StopSignals stopSignals;
    connect(&stopSignals, &velmic::StopSignals::stopRequested, &window, [&] { window.core().stopRequested(); });
    const QString notABitmap = writeFile("notes.bmp", velmic::test::bytesOf("not a picture"));

    QPointer<QWidget> answered;
    QPointer<QWidget> shown;
    QStringList seen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == answered || modal == shown) return;
        seen.append(modal->metaObject()->className());
        auto* fileDialog = qobject_cast<QFileDialog*>(modal);
        if (fileDialog && open == "box") {
            // Answered with a file that is no bitmap: the box says so.
            answered = fileDialog;
            fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(notABitmap);
            QMetaObject::invokeMethod(fileDialog, "accept", Qt::QueuedConnection);
            return;
        }
        shown = modal;
        ::raise(SIGTERM);
    });
    watch.start(20);
    QVERIFY(loopEnds([&] { QTest::mouseClick(window.findChild<QPushButton*>("BitBtnCarrier"), Qt::LeftButton); }));
    watch.stop();
    QCOMPARE(seen, open == "box" ? QStringList({"QFileDialog", "QMessageBox"}) : QStringList{"QFileDialog"});
    QVERIFY(!shown || !shown->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!window.working());
}

void WindowWorkTest::signalEndsTheProgram_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The real program: it ends as it does when its window is closed.
void WindowWorkTest::signalEndsTheProgram() {
    QFETCH(int, signalNumber);
    // Made before the fork: the child only calls what is safe there.
    std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen"};
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("QT_QPA_PLATFORM=", 0) != 0) environment.emplace_back(*entry);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    const pid_t program = ::fork();
    QVERIFY(program >= 0);
    if (program == 0) {
        ::execle(VELMIC_PROGRAM, VELMIC_PROGRAM, static_cast<char*>(nullptr), environmentPointers.data());
        ::_exit(127);
    }
    // Sent only once its handlers are in place: before that, the signal would
    // end it without a word.
    const bool ready = QTest::qWaitFor(
        [&] {
            return runsCatching(program, VELMIC_PROGRAM, {SIGTERM, SIGINT, SIGHUP});
        },
        20'000);
    if (ready) ::kill(program, signalNumber);
    int status = 0;
    const bool ended = QTest::qWaitFor([&] { return ::waitpid(program, &status, WNOHANG) == program; }, 20'000);
    if (!ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
    }
    QVERIFY(ready);
    QVERIFY(ended);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(WindowWorkTest)
#include "window_work_test.moc"
