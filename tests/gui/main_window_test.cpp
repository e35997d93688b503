// Drives the real main window through its buttons, menu items and keys,
// with scripted dialogs and real files.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "app/fonts.h"
#include "app/main_form.h"
#include "app/preview_image.h"
#include "bmp_fixture.h"
#include "codec/carrier_layout.h"
#include "codec/outcome.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"
#include "qt_bytes.h"
#include "qt_pictures.h"
#include "resources/program_icon.h"
#include "window_core/main_window_design.h"
#include "window_core/message_box.h"
#include "window_fixture.h"
#include "windows/home_page.h"

using velmic::test::BmpSetup;
using velmic::test::Bytes;
using velmic::test::kDecryptDone;
using velmic::test::kEncryptDone;
using velmic::test::MainWindowHarness;
using velmic::test::ShownBox;

namespace {

// These two build the expected text of a box in the kind|caption|text form that boxes() reports,
// so a test compares whole lists and also catches a wrong kind, a wrong order or an extra box.
QString plain(const QString& text) { return MainWindowHarness::plainBox(text); }
QString error(const QString& text) { return MainWindowHarness::errorBox(text); }

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Whether this process holds the file open, as the system sees it.
bool heldOpen(const QString& name) {
    // The error_code overloads keep a missing file from throwing. A name that cannot be resolved
    // counts as not held open.
    std::error_code error;
    // The links under /proc/self/fd give resolved absolute paths, so the name is made canonical
    // first. A path through a symbolic link would otherwise not match its own descriptor.
    const std::filesystem::path target = std::filesystem::canonical(name.toStdString(), error);
    if (error) return false;
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // A descriptor can vanish between the listing and the look at it. read_symlink then
        // returns an empty path, which cannot equal the target, so the error itself needs no
        // check.
        std::error_code unreadable;
        if (std::filesystem::read_symlink(descriptor.path(), unreadable) == target) return true;
    }
    return false;
}

// The buttons drawn with the default-button frame (a disabled button draws
// none), by name.
QStringList framedButtons(const MainWindowHarness& h) {
    QStringList framed;
    // findChildren also descends into dialogs that the main window owns. Comparing window() leaves
    // their buttons out, which defaultFrameStaysWhileAnotherWindowIsActive depends on, as its
    // dialog has a default button of its own.
    for (const QPushButton* button : h.window.findChildren<QPushButton*>())
        if (button->window() == &h.window && button->isDefault() && button->isEnabled())
            framed.append(button->objectName());
    return framed;
}

// The previews that are shown, by name.
QStringList shownPreviews(const MainWindowHarness& h) {
    QStringList shown;
    // isVisibleTo asks whether the preview would show if the window did, so the answer does not
    // depend on the window being on the screen. The names come out in this fixed order, which the
    // expected lists follow.
    for (const char* name : {"Image1", "Image2", "Image3"})
        if (h.image(name)->isVisibleTo(&h.window)) shown.append(QString::fromLatin1(name));
    return shown;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. Rows reuse file names such as out.bmp and some
// expect the file to be absent, so each row has to start with an empty scratch folder and a window
// in its start-up state.
class MainWindowTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void controlsAreTheDesigns();
    void startUpWindow();
    void startUpWindowIsCentredOnTheScreen();
    void menuIsTheDesigns();
    void encryptOptionsKeepTheirCheckMarks();
    void menuItemsForwardToTheCommands();
    void helpMenu();
    // clang-format off
    void exitCloses_data();
    // clang-format on
    void exitCloses();
    void activationRecordsThePreviewBoxOnce();
    void tabAndArrowOrder();
    // clang-format off
    void enterAndSpacePressTheFocusedButton_data();
    // clang-format on
    void enterAndSpacePressTheFocusedButton();
    void enterOnALinePanelPressesRun();
    void defaultFrameIsOnTheButtonEnterPresses();
    void defaultFrameStaysWhileAnotherWindowIsActive();
    void closedWindowIsDestroyedWhateverHasTheFocus();

    // clang-format off
    void enabledStates_data();
    // clang-format on
    void enabledStates();
    // clang-format off
    void carrierClassificationAndPreview_data();
    // clang-format on
    void carrierClassificationAndPreview();
    // clang-format off
    void carrierFailures_data();
    // clang-format on
    void carrierFailures();
    void carrierDialogRemembersItsName();

    void messageCommand();
    // clang-format off
    void runChecks_data();
    // clang-format on
    void runChecks();
    void roadOfHidingAndRecovery();
    void newCarrierKeepsTheChosenMessage();
    // clang-format off
    void operationReports_data();
    // clang-format on
    void operationReports();
};

// ---- start-up --------------------------------------------------------------

// Every control of the design, where the design puts it, as it starts.
void MainWindowTest::controlsAreTheDesigns() {
    // The expected values are read from the design rather than repeated here, so a change to the
    // design moves the expectation with it and this test then checks that the window follows.
    const velmic::design::WindowDesign& design = velmic::mainWindowDesign();
    QCOMPARE(h().window.objectName(), qs(design.name));
    QCOMPARE(h().window.windowTitle(), qs(design.caption));
    QCOMPARE(h().window.centralWidget()->size(), QSize(design.client.width, design.client.height));
    QCOMPARE(h().window.font(), velmic::fontOf(design.font));
    for (const velmic::design::ControlDesign& control : design.controls) {
        QWidget* widget = h().widget(control.name.c_str());
        QVERIFY2(widget, control.name.c_str());
        const velmic::design::Rect& rect = control.rect;
        // geometry() is relative to the parent widget. The rectangles agree with the design's
        // client coordinates because each control sits directly on the central widget, which the
        // parentWidget check below confirms.
        QCOMPARE(widget->geometry(), QRect(rect.left, rect.top, rect.width, rect.height));
        QCOMPARE(widget->isVisibleTo(&h().window), control.visible);
        QCOMPARE(widget->isEnabled(), control.enabled);
        QCOMPARE(widget->parentWidget(), h().window.centralWidget());
        // The widget's real class decides which further properties are compared. Panels and the
        // status bar are neither buttons nor previews and go straight on to the panel loop.
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), qs(control.caption));
            QCOMPARE(button->icon().isNull(), control.glyph == velmic::design::Glyph::None);
        } else if (auto* image = qobject_cast<velmic::PreviewImage*>(widget)) {
            QCOMPARE(image->stretch(), control.stretch);
            QCOMPARE(image->picture().isNull(), control.picture == velmic::design::Picture::None);
        }
        // The panels side by side, the last to the right edge.
        int left = 0;
        // Controls without panels skip this loop. The last panel's designed width is ignored, as
        // it takes what is left of the bar: panels designed 100, 150 and 50 wide in a bar of 400
        // must come out 100, 150 and 150 wide.
        for (std::size_t i = 0; i < control.panels.size(); ++i) {
            const auto* label = widget->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
            QVERIFY(label);
            QCOMPARE(label->text(), qs(control.panels[i].initialText));
            QCOMPARE(label->x(), left);
            QCOMPARE(label->width(), i + 1 < control.panels.size() ? control.panels[i].width : rect.width - left);
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            left += label->width();
        }
    }
}

void MainWindowTest::startUpWindow() {
    TFormMain& window = h().window;
    // Equal minimum and maximum sizes are what make the window impossible to resize, in step with
    // the missing maximize button checked below.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    const QImage icon = velmic::programIconPixmap().toImage();
    // QImage's comparison also looks at the pixel format, so the pictures are converted to the
    // icon's format first. Without that, equal pixels could compare as different.
    QCOMPARE(window.windowIcon().pixmap(32, 32).toImage().convertToFormat(icon.format()), icon);
    QCOMPARE(h().image("Image3")->picture().convertToFormat(icon.format()), icon);

    // The activation at start-up.
    QCOMPARE(window.core().previewBoxWidth(), 257);
    // 257 x 257 is the box the pictures are later scaled into. It has to be recorded before the
    // first carrier is chosen, because scaling changes the size of the previews themselves.
    QCOMPARE(window.core().previewBoxHeight(), 257);
    QCOMPARE(QApplication::focusWidget(), h().button("BitBtnCarrier"));
    QCOMPARE(window.core().runMode(), 0);
}

void MainWindowTest::startUpWindowIsCentredOnTheScreen() {
    // frameGeometry includes the title bar and borders, so it is the whole framed window that has
    // to be centred, not its client area.
    const QRect frame = h().window.frameGeometry();
    const QRect screen = h().window.screen()->geometry();
    // Centres of an odd and an even length cannot meet exactly, so one pixel of difference is
    // allowed. The Manhattan length adds both axes: off by (1, 0) passes, off by (1, 1) does not.
    QVERIFY2((frame.center() - screen.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("frame centre %1,%2").arg(frame.center().x()).arg(frame.center().y())));
}

// Every entry of the design's menu, in its place, as it starts.
void MainWindowTest::menuIsTheDesigns() {
    const velmic::design::WindowDesign& design = velmic::mainWindowDesign();
    QCOMPARE(h().window.menuBar()->objectName(), qs(design.menuName));
    // A std::function is used because the lambda calls itself for submenus. A failing QCOMPARE
    // returns from the innermost call and the outer levels go on, but the test is already recorded
    // as failed.
    const std::function<void(QWidget*, const std::vector<velmic::design::MenuEntry>&)> walk =
        [&](QWidget* holder, const std::vector<velmic::design::MenuEntry>& entries) {
            const QList<QAction*> actions = holder->actions();
            // The sizes must match before the loop, since it uses the index of a design entry to
            // fetch the action. An extra or a lost item therefore fails here.
            QCOMPARE(actions.size(), static_cast<qsizetype>(entries.size()));
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const velmic::design::MenuEntry& entry = entries[i];
                QAction* item = actions.at(static_cast<qsizetype>(i));
                QCOMPARE(item->isSeparator(), entry.kind == velmic::design::MenuEntry::Kind::Separator);
                QCOMPARE(item->text(), qs(entry.caption));
                QCOMPARE(item->isEnabled(), entry.enabled);
                // The design's checked value is optional: absent means the item has no check mark
                // at all, false means it has one that is off. The state is compared only where a
                // mark exists.
                QCOMPARE(item->isCheckable(), entry.checked.has_value());
                if (entry.checked) QCOMPARE(item->isChecked(), *entry.checked);
                if (entry.kind == velmic::design::MenuEntry::Kind::Submenu) {
                    QVERIFY(item->menu());
                    // The name of a submenu belongs to the QMenu, not to the action that opens it.
                    // For other entries the action itself carries the name.
                    QCOMPARE(item->menu()->objectName(), qs(entry.name));
                    walk(item->menu(), entry.entries);
                } else {
                    QCOMPARE(item->objectName(), qs(entry.name));
                }
            }
        };
    walk(h().window.menuBar(), design.menu);
}

// Every item with a check mark keeps it, chosen once or twice, and does nothing.
void MainWindowTest::encryptOptionsKeepTheirCheckMarks() {
    // Counts the items tested, so that the test cannot pass by finding no checkable entry in the
    // design.
    int marked = 0;
    for (const velmic::design::MenuEntry* entry : velmic::design::menuEntries(velmic::mainWindowDesign())) {
        if (!entry->checked) continue;
        ++marked;
        QAction* item = h().item(entry->name.c_str());
        // A checkable QAction flips its mark when triggered. The state is compared after each
        // trigger, because two flips in a row would end where they began and hide the change.
        for (int i = 0; i < 2; ++i) {
            item->trigger();
            QCOMPARE(item->isChecked(), *entry->checked);
        }
    }
    QVERIFY(marked > 0);
    // No box and no file dialog means that no command ran behind the item.
    QVERIFY(h().dialogs.boxes().isEmpty());
    QVERIFY(h().dialogs.fileDialogs().isEmpty());
}

void MainWindowTest::menuItemsForwardToTheCommands() {
    // Disabled items do nothing, like the disabled buttons.
    h().item("Message1")->trigger();
    h().item("Run1")->trigger();
    // Nothing has been scripted for the dialogs yet, so the disabled items must return without
    // asking for a file.
    QVERIFY(h().dialogs.fileDialogs().isEmpty());

    // The answer is queued before the command is triggered, because the command asks for it while
    // it runs. The same pairing of an answer and a command repeats below.
    h().dialogs.choose(writeBmp("clean.bmp", {}));
    h().trigger("Carrier1");
    h().dialogs.choose(writeFile("message.txt", velmic::test::patternBytes(10)));
    h().trigger("Message1");
    // With a carrier and a message in place, the cancelled save dialog is the one thing missing,
    // which leads to the single box expected at the end.
    h().dialogs.cancel();
    h().trigger("Run1");

    QStringList titles;
    for (const auto& run : h().dialogs.fileDialogs()) titles.append(run.setup.title);
    // Comparing the titles in order shows that each menu item reached its own command, and that
    // each command asked once.
    QCOMPARE(titles, QStringList({"Please select a BMP file", "Please select a file which you want to encrypt",
                                  "Please save the encrypted BMP file"}));
    QCOMPARE(h().panel(2), QString("Message Size: 10"));
    QCOMPARE(h().boxes(), QStringList{plain("CarrierSave file is NOT Ready")});
}

void MainWindowTest::helpMenu() {
    h().item("VelmicHelp1")->trigger();
    QCOMPARE(h().help.shown, 1);
    h().item("About1")->trigger();
    QCOMPARE(h().about.shown, 1);
    QVERIFY(h().opener.opened.isEmpty());
    h().item("HomePage1")->trigger();
    QCOMPARE(h().opener.opened, QStringList{QString::fromStdString(velmic::homePageAddress())});
}

void MainWindowTest::exitCloses_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Exit1 menu item") << true;
    QTest::newRow("BitBtnClose button") << false;
}

void MainWindowTest::exitCloses() {
    QFETCH(bool, byMenu);
    if (byMenu) {
        h().item("Exit1")->trigger();
    } else {
        h().click("BitBtnClose");
    }
    // The window is a member of the harness and outlives being closed, so it can still be asked
    // for its state here.
    QVERIFY(!h().window.isVisible());
}

void MainWindowTest::activationRecordsThePreviewBoxOnce() {
    // 512 x 256 is wider than the 257 box, so the width becomes 257 and the height 256 * 257 / 512
    // = 128.5, which ends as 128.
    h().chooseCarrier(writeBmp("wide.bmp", {512, 256}));
    QCOMPARE(h().image("Image1")->size(), QSize(257, 128));
    // Coming back to the window (after a modal box, another application...)
    // does not measure the resized preview as the box.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so a repeated measurement would already show
    // in the next two checks.
    QApplication::sendEvent(&h().window, &activate);
    QCOMPARE(h().window.core().previewBoxWidth(), 257);
    QCOMPARE(h().window.core().previewBoxHeight(), 257);
    // A picture that fits gets the whole recorded box again. Had the activation above measured the
    // shrunken preview, the size here would be 257 x 128.
    h().chooseCarrier(writeBmp("small.bmp", {100, 80}));
    QCOMPARE(h().image("Image1")->size(), QSize(257, 257));
}

// The focus after each key press, starting at BitBtnCarrier.
void MainWindowTest::tabAndArrowOrder() {
    // Each key goes to the widget that has the focus at that moment, so a walk continues from
    // where the last press landed, and a later walk from where the earlier one ended.
    const auto walk = [](Qt::Key key, int presses) {
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            visited.append(QApplication::focusWidget()->objectName());
        }
        return visited;
    };
    // Without a carrier, Message and Run are disabled, so Tab has just two stops to alternate
    // between.
    QCOMPARE(walk(Qt::Key_Tab, 3), QStringList({"BitBtnClose", "BitBtnCarrier", "BitBtnClose"}));
    // The arrow keys also stop at the line panels and the status bar, which Tab passes over. This
    // walk begins at BitBtnClose, where the Tab walk ended, and comes back to it.
    QCOMPARE(walk(Qt::Key_Right, 5), QStringList({"BitBtnCarrier", "Panel1", "Panel2", "StatusBar1", "BitBtnClose"}));
    QCOMPARE(walk(Qt::Key_Left, 2), QStringList({"StatusBar1", "Panel2"}));

    h().chooseCarrier(writeBmp("clean.bmp", {}));
    // The carrier has enabled Message and Run, so the Tab round now has four stops. Starting at
    // Run makes the expected list independent of where the focus was left.
    h().button("BitBtnRun")->setFocus();
    QCOMPARE(walk(Qt::Key_Tab, 4), QStringList({"BitBtnClose", "BitBtnCarrier", "BitBtnMessage", "BitBtnRun"}));
    QCOMPARE(walk(Qt::Key_Backtab, 1), QStringList({"BitBtnMessage"}));
    // From Message the arrows go to Panel1, whereas Tab goes to Run. The two orders are separate
    // and both must be kept.
    QCOMPARE(walk(Qt::Key_Down, 2), QStringList({"Panel1", "Panel2"}));
}

void MainWindowTest::enterAndSpacePressTheFocusedButton_data() {
    // Return is the main key and Enter the one on the keypad. Qt reports them as different keys,
    // so each has its own row.
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void MainWindowTest::enterAndSpacePressTheFocusedButton() {
    QFETCH(int, key);
    QCOMPARE(QApplication::focusWidget(), h().button("BitBtnCarrier"));
    // The cancel answer is queued before the key press because the dialog runs inside the key
    // handling.
    h().dialogs.cancel();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Exactly one dialog is expected: a key handled both by the button and by the window would
    // open a second one.
    QCOMPARE(h().dialogs.fileDialogs().size(), 1);
    QCOMPARE(h().dialogs.fileDialogs().first().setup.title, QString("Please select a BMP file"));
}

void MainWindowTest::enterOnALinePanelPressesRun() {
    h().widget("Panel1")->setFocus();
    QTest::keyClick(h().widget("Panel1"), Qt::Key_Return);
    QVERIFY(h().dialogs.fileDialogs().isEmpty());  // Run is disabled

    h().chooseCarrier(writeBmp("clean.bmp", {}));
    h().widget("StatusBar1")->setFocus();
    // Enter is about to start Run, which opens a save dialog, so an answer has to be waiting for
    // it.
    h().dialogs.cancel();
    QTest::keyClick(h().widget("StatusBar1"), Qt::Key_Enter);
    // The carrier dialog comes first in the log, so the save dialog is the last entry. Run asks
    // for the name before it checks for a message, which is why both the dialog and the box
    // appear.
    QCOMPARE(h().dialogs.fileDialogs().last().setup.title, QString("Please save the encrypted BMP file"));
    QCOMPARE(h().boxes(), QStringList{plain("Message file is NOT Ready")});
}

// Enter presses the focused button, or Run from a line panel or the status
// bar; the frame is drawn on that button and only on it.
void MainWindowTest::defaultFrameIsOnTheButtonEnterPresses() {
    const auto walkAround = [this](const QString& state) {
        // The arrow round has five stops while Message and Run are disabled, as tabAndArrowOrder
        // shows, and the two buttons add two more once enabled. Seven steps are therefore enough
        // to visit each stop in both states.
        for (int step = 0; step < 7; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QWidget* focus = QApplication::focusWidget();
            // The list stays empty when the focus is on a panel or the status bar while Run is
            // disabled: Enter would press nothing, so no button may carry the frame.
            QStringList expected;
            if (qobject_cast<QPushButton*>(focus) != nullptr) {
                expected = {focus->objectName()};
            } else if (h().button("BitBtnRun")->isEnabled()) {
                expected = {"BitBtnRun"};
            }
            QVERIFY2(framedButtons(h()) == expected,
                     qPrintable(QStringLiteral("%1, focus on %2: framed %3")
                                    .arg(state, focus->objectName(), framedButtons(h()).join(u','))));
        }
    };
    // Before any key is pressed the start-up focus alone must already have put the frame on
    // Carrier.
    QCOMPARE(framedButtons(h()), QStringList{"BitBtnCarrier"});
    walkAround("Run disabled");
    h().chooseCarrier(writeBmp("clean.bmp", {}));
    walkAround("Run enabled");
    h().widget("StatusBar1")->setFocus();
    // Here the focus is moved by setFocus instead of a key, so the frame has to follow the focus
    // itself and not the key handling.
    QCOMPARE(framedButtons(h()), QStringList{"BitBtnRun"});
    h().button("BitBtnClose")->setFocus();
    QCOMPARE(framedButtons(h()), QStringList{"BitBtnClose"});
}

// A window system may hand the focus back to a window just after it has been
// closed (the focus-in of a box that closed before it arrives late). Taking
// the window apart then moves the focus off each button as it goes, and
// nothing may look at the buttons already gone.
void MainWindowTest::closedWindowIsDestroyedWhateverHasTheFocus() {
    h().chooseCarrier(writeBmp("clean.bmp", {}));
    h().click("BitBtnClose");
    QVERIFY(!h().window.isVisible());
    // Makes the closed window the active one within Qt, which lets its button take the focus
    // without any help from the window system.
    QApplication::setActiveWindow(&h().window);
    h().button("BitBtnClose")->setFocus();
    // Confirms that the button really has the focus. Otherwise the destruction below would not go
    // through the case this test is about.
    QCOMPARE(QApplication::focusWidget(), h().button("BitBtnClose"));
    // Nothing is compared afterwards: the test passes by getting through the destruction of the
    // window while its button has the focus.
    takeDown();
}

void MainWindowTest::defaultFrameStaysWhileAnotherWindowIsActive() {
    h().chooseCarrier(writeBmp("clean.bmp", {}));
    // One pair has the focus on a panel, so that the frame is on Run by rule, and the other has it
    // on a button that carries the frame itself.
    const std::pair<const char*, const char*> focusAndFramed[] = {{"Panel2", "BitBtnRun"},
                                                                  {"BitBtnMessage", "BitBtnMessage"}};
    for (const auto& [focus, framed] : focusAndFramed) {
        h().window.activateWindow();
        // Activation is asynchronous in a window system. The focus is set only after it has
        // arrived, or the late activation could move it again.
        QVERIFY(QTest::qWaitForWindowActive(&h().window));
        h().widget(focus)->setFocus();
        QCOMPARE(framedButtons(h()), QStringList{framed});
        // The findings are kept in these variables and checked after exec() returns. A failing
        // QVERIFY inside the timer's lambda would return from the lambda before reject(), and the
        // dialog would stay open.
        QStringList whileAway;
        bool othersStayed = false;
        // A window the main window owns, with a default button of its own.
        QDialog other(&h().window);
        // The dialog is the button's parent and deletes it, so the bare new needs no delete.
        auto* ok = new QPushButton(QStringLiteral("Ok"), &other);
        ok->setDefault(true);
        // exec() blocks, so what is to happen while the dialog is open is scheduled first. A zero
        // timer fires once the dialog's event loop is running.
        QTimer::singleShot(0, &other, [&] {
            other.activateWindow();
            // If the dialog does not become active in time, whileAway stays empty and its
            // comparison below fails rather than passing unnoticed.
            if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; })) {
                ok->setFocus();
                whileAway = framedButtons(h());
            }
            // Checks the other direction too: the main window's care for its own frame must leave
            // the focus and the default button of the dialog alone.
            othersStayed = QApplication::focusWidget() == ok && ok->isDefault();
            // This must be reached on each path through the lambda, because it is what ends
            // exec().
            other.reject();
        });
        other.exec();
        QCOMPARE(whileAway, QStringList{framed});
        QVERIFY(othersStayed);
        // Coming back must restore nothing by mistake either: the frame is still on the same
        // button once the dialog has closed.
        QCOMPARE(framedButtons(h()), QStringList{framed});
    }
}

// ---- the Carrier command ---------------------------------------------------

void MainWindowTest::enabledStates_data() {
    QTest::addColumn<QString>("carrier");  // clean, cryptic, cancel, missing, text
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("run");
    QTest::newRow("clean carrier") << "clean" << true << true;
    QTest::newRow("cryptic carrier") << "cryptic" << false << true;
    QTest::newRow("dialog cancelled") << "cancel" << false << false;
    QTest::newRow("file cannot be opened") << "missing" << false << false;
    QTest::newRow("not a bitmap") << "text" << false << false;
}

void MainWindowTest::enabledStates() {
    QFETCH(QString, carrier);
    QFETCH(bool, message);
    QFETCH(bool, run);
    // From a clean carrier, where everything is enabled.
    h().chooseCarrier(writeBmp("before.bmp", {}));
    // chooseCarrier answers the dialog with a name, so the cancelled case scripts the answer and
    // clicks the button itself.
    if (carrier == "cancel") {
        h().dialogs.cancel();
        h().click("BitBtnCarrier");
    } else if (carrier == "missing") {
        h().chooseCarrier(path("missing.bmp"));
    } else if (carrier == "text") {
        h().chooseCarrier(writeFile("text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'}));
    } else {
        h().chooseCarrier(writeBmp(carrier + ".bmp", {16, 16, 24, false, carrier == "cryptic" ? 5u : 0u}));
    }
    // Button and menu item are compared in pairs because both offer the same command and have to
    // change together.
    QCOMPARE(h().button("BitBtnMessage")->isEnabled(), message);
    QCOMPARE(h().item("Message1")->isEnabled(), message);
    QCOMPARE(h().button("BitBtnRun")->isEnabled(), run);
    QCOMPARE(h().item("Run1")->isEnabled(), run);
    // Carrier stays available after each outcome. It is the way out of a refused file, when both
    // other commands are disabled.
    QVERIFY(h().button("BitBtnCarrier")->isEnabled());
    QVERIFY(h().item("Carrier1")->isEnabled());
}

void MainWindowTest::carrierClassificationAndPreview_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("topDown");
    QTest::addColumn<uint>("reserved");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QString>("details");

    // In a row without stretching the expected size is the whole 257 x 257 box, although the
    // picture itself is 256 x 256.
    QTest::newRow("clean, fits") << 256 << 256 << false << 0u << "Image1" << QSize(257, 257) << false << "No Message";
    QTest::newRow("clean, too wide") << 512 << 256 << false << 0u << "Image1" << QSize(257, 128) << true
                                     << "No Message";
    QTest::newRow("clean, too tall") << 300 << 600 << false << 0u << "Image1" << QSize(128, 257) << true
                                     << "No Message";
    // One pixel too large each way. The exact ratio would keep the square at 257 x 257, but the
    // expected height is 256, so a change to the scaling arithmetic shows up here.
    QTest::newRow("258 x 258") << 258 << 258 << false << 0u << "Image1" << QSize(257, 256) << true << "No Message";
    QTest::newRow("top-down") << 512 << 256 << true << 0u << "Image1" << QSize(257, 128) << true << "No Message";
    QTest::newRow("cryptic") << 100 << 80 << false << 1000u << "Image3" << QSize(257, 257) << false
                             << "Message Size: 1000";
    // Reserved words another program left behind read as a message.
    QTest::newRow("foreign reserved words")
        << 40 << 30 << false << 0x00010002u << "Image3" << QSize(257, 257) << false << "Message Size: 65538";
    // The reserved value is read as a signed 32-bit number: 0xFFFFFFFE is -2. A negative length
    // still marks the carrier as cryptic, and choosing it is no error.
    QTest::newRow("top bit set") << 40 << 30 << false << 0xFFFFFFFEu << "Image3" << QSize(257, 257) << false
                                 << "Message Size: -2";
}

void MainWindowTest::carrierClassificationAndPreview() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, topDown);
    QFETCH(uint, reserved);
    QFETCH(QString, shown);
    QFETCH(QSize, size);
    QFETCH(bool, stretch);
    QFETCH(QString, details);
    const bool cryptic = reserved != 0;
    // Start from the other kind, so that every switch is seen.
    h().chooseCarrier(writeBmp("before.bmp", {8, 8, 24, false, cryptic ? 0u : 3u}));
    // The reserved value decides the kind of carrier: 0 is clean, anything else is cryptic and is
    // taken as the message length.
    const QString carrier = writeBmp("carrier.bmp", {width, height, 24, topDown, reserved, 9});
    h().chooseCarrier(carrier);

    QVERIFY(h().dialogs.boxes().isEmpty());
    QCOMPARE(shownPreviews(h()), QStringList{shown});
    // The preview is read at the size it is drawn: the stretched control's, or its own.
    velmic::SystemFileSystem files;
    const QImage picture = h().image(qPrintable(shown))->picture();
    // Without stretching the picture keeps its own size inside the larger control. With it,
    // picture and control have the same size.
    QCOMPARE(picture.size(), stretch ? size : QSize(width, height));
    // The expected picture is loaded from the same file by the test's own loader, which proves the
    // content and not just the size.
    QCOMPARE(picture, velmic::test::loadPicture(carrier, files, stretch ? size : QSize(257, 257)));
    // The top left corners of Image1, Image2 and Image3, in that order. They stay put when the
    // previews shrink, and the hidden previews are resized along with the shown one.
    const QPoint corners[] = {{9, 56}, {279, 56}, {144, 56}};
    int i = 0;
    for (const char* name : {"Image1", "Image2", "Image3"}) {
        QCOMPARE(h().image(name)->geometry(), QRect(corners[i++], size));
        QCOMPARE(h().image(name)->stretch(), stretch);
    }
    QCOMPARE(h().panel(2), details);
    // A BMP marks top-down rows with a negative height, and the panel shows the stored number, so
    // the top-down row reads 512 X -256.
    const QString heightText = QString::number(topDown ? -height : height);
    // The word for the kind brings its own leading space, so the panel has two spaces between the
    // file size and the word.
    QCOMPARE(h().panel(0), QString("Carrier: %1 %2 %3 X %4")
                               .arg(QFileInfo(carrier).size())
                               .arg(cryptic ? " cryptic" : " clean")
                               .arg(width)
                               .arg(heightText));
    QCOMPARE(h().panel(1), QString("Process status"));
    // Run mode 0 hides a message in the carrier and 1 recovers one from it.
    QCOMPARE(h().window.core().runMode(), cryptic ? 1 : 0);
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), carrier);
}

void MainWindowTest::carrierFailures_data() {
    QTest::addColumn<QString>("file");        // what the dialog answers; empty: cancel
    QTest::addColumn<QByteArray>("content");  // written to the file unless empty
    QTest::addColumn<QString>("box");         // kind|text with %1 for the file name; empty: none
    QTest::addColumn<bool>("panel0Kept");     // false: panel 0 emptied
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("shown");
    // The shown preview got a new picture: empty, as the window shows no file
    // it cannot work on (or the picture is 0 pixels wide or high).
    QTest::addColumn<bool>("pictureChanged");
    QTest::addColumn<int>("runMode");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("run");

    const auto bmp = [](const BmpSetup& setup) { return velmic::test::asQByteArray(velmic::test::makeBmp(setup)); };
    const QByteArray crypticBitmap = bmp({20, 10, 24, false, 77});
    // 40 bytes end inside the 54-byte header, after the reserved words and the width and height.
    // The length 77 can still be read and shown, while the picture cannot be loaded.
    QByteArray brokenBitmap = crypticBitmap.left(40);

    // Before each row: a clean 512 x 256 carrier, Image1 at 257 x 128.
    QTest::newRow("dialog cancelled") << "" << QByteArray() << "" << false << "No Message"
                                      << "Image1" << false << 0 << false << false;
    QTest::newRow("file cannot be opened")
        << "missing.bmp" << QByteArray() << "plain|Can't open file %1" << false << "No Message"
        << "Image1" << false << 0 << false << false;
    QTest::newRow("not a bitmap") << "text.bmp" << QByteArray("hello") << "plain|File %1 is not a BITMAP file!" << false
                                  << "No Message"
                                  << "Image1" << false << 0 << false << false;
    // The first bytes decide what a file is, not its name, so a PNG signature under a .bmp name is
    // refused.
    QTest::newRow("PNG named bmp") << "png.bmp" << QByteArray("\x89PNG\r\n\x1a\n")
                                   << "plain|File %1 is not a BITMAP file!" << false << "No Message"
                                   << "Image1" << false << 0 << false << false;
    // A header that cannot be read tells nothing: refused like a file that cannot be opened.
    QTest::newRow("read error in the header")
        << "unreadable.bmp" << crypticBitmap << "plain|Can't read file %1" << false << "No Message"
        << "Image1" << false << 0 << false << false;
    // QByteArray("") is empty but not null, so the test writes a file of no bytes. The plain
    // QByteArray() of other rows is null and leaves the file unwritten.
    QTest::newRow("empty file") << "empty.bmp" << QByteArray("") << "plain|File %1 is not a BITMAP file!" << false
                                << "No Message"
                                << "Image1" << false << 0 << false << false;
    // The content is a good cryptic bitmap, so it is classified first: panel 2 and Image3 already
    // show it when the loader refuses the extension. Run mode 0 and the disabled commands show
    // that the carrier was not taken.
    QTest::newRow("unknown picture extension")
        << "cryptic.dat" << crypticBitmap << "error|Unknown picture file extension (.dat)" << false
        << "Message Size: 77"
        << "Image3" << true << 0 << false << false;
    QTest::newRow("bitmap data the reader cannot read")
        << "broken.bmp" << brokenBitmap << "error|Bitmap image is not valid." << false << "Message Size: 77"
        << "Image3" << true << 0 << false << false;
    // A 256 x 256 picture whose pixel data stops after 1000 bytes: nothing of it is shown.
    QTest::newRow("pixel data cut short") << "cut.bmp" << bmp({256, 256, 24, false, 77}).left(1000)
                                          << "error|Bitmap image is not valid." << false << "Message Size: 77"
                                          << "Image3" << true << 0 << false << false;
    // The header starts out valid, and the byte at offset 28 then changes the depth from 24 to 7.
    // Width 0 alone would pass the loader and fail later, in the scaling.
    QByteArray flatAndImpossible = bmp({0, 10, 24, false, 6});
    flatAndImpossible[28] = 7;  // bits per pixel
    // Both failures apply: the loader's comes first, as its step does.
    QTest::newRow("width 0, depth the reader cannot read")
        << "flat7.bmp" << flatAndImpossible << "error|Bitmap image is not valid." << false << "Message Size: 6"
        << "Image3" << true << 0 << false << false;
    // Loaded, and taken with the commands it calls for, but not scaled:
    // panel 0 and the previews' size stay.
    QTest::newRow("width 0") << "flat.bmp" << bmp({0, 10, 24, false, 6}) << "error|Floating point division by zero."
                             << true << "Message Size: 6"
                             << "Image3" << true << 1 << false << true;
    // Both failures apply: the loader's comes first, as its step does.
    QTest::newRow("width 0, unknown picture extension")
        << "flat.dat" << bmp({0, 10, 24, false, 6}) << "error|Unknown picture file extension (.dat)" << false
        << "Message Size: 6"
        << "Image3" << true << 0 << false << false;
    // A clean carrier has run mode 0 as well, so here the enabled commands are what tell a taken
    // carrier from a refused one.
    QTest::newRow("height 0, clean") << "thin.bmp" << bmp({10, 0, 24, false, 0})
                                     << "error|Floating point division by zero." << true << "No Message"
                                     << "Image1" << true << 0 << true << true;
}

void MainWindowTest::carrierFailures() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, box);
    QFETCH(bool, panel0Kept);
    QFETCH(QString, panel2);
    QFETCH(QString, shown);
    QFETCH(bool, pictureChanged);
    QFETCH(int, runMode);
    QFETCH(bool, message);
    QFETCH(bool, run);

    // Leaves the previews at 257 x 128 and stretched, a state unlike the start-up one, so the size
    // checks at the end can tell whether a row touched them.
    h().chooseCarrier(writeBmp("before.bmp", {512, 256}));
    const QString panel0Before = h().panel(0);
    // This is the preview that the row will end up showing, which for cryptic rows is still hidden
    // at this point. It has to hold a picture now, or becoming empty would not count as a change.
    const QImage pictureBefore = h().image(qPrintable(shown))->picture();
    // The log is cleared so that the comparison of boxes covers this row's carrier and not the
    // setup.
    h().dialogs.clearLog();

    const QString name = file.isEmpty() ? QString() : path(file);
    // isNull, not isEmpty: the empty-file row has content that is empty but not null and must
    // still be written.
    if (!content.isNull()) {
        writeFile(file, Bytes(content.begin(), content.end()));
        // The look below sees an open file for what it is.
        QFile opened(name);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        // Tests heldOpen itself, once with the file open and once closed. If it could not see an
        // open file, the check during the boxes would pass without proving anything.
        QVERIFY(heldOpen(name));
        opened.close();
        QVERIFY(!heldOpen(name));
    }
    if (file == "unreadable.bmp") faults().setInputFault(name.toStdString(), {0, -1});
    // The carrier is closed before any box about it goes up.
    QStringList openWhileBoxShown;
    h().dialogs.onBox([&](const velmic::test::ShownBox& shownBox) {
        if (!name.isEmpty() && heldOpen(name)) openWhileBoxShown.append(shownBox.text);
    });
    if (file.isEmpty()) {
        h().dialogs.cancel();
        h().click("BitBtnCarrier");
    } else {
        h().chooseCarrier(name);
    }
    QCOMPARE(openWhileBoxShown, QStringList());

    QStringList boxes;
    if (!box.isEmpty()) {
        const QString kind = box.section('|', 0, 0);
        // section from field 1 returns everything after the first bar, so the text may itself
        // contain bars.
        const QString text = box.section('|', 1).replace("%1", name);
        boxes.append(kind == "error" ? error(text) : plain(text));
    }
    QCOMPARE(h().boxes(), boxes);
    // The name is recorded even when the file is refused, and cancelling the dialog empties it.
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), name);
    QCOMPARE(h().panel(0), panel0Kept ? panel0Before : QString());
    QCOMPARE(h().panel(1), QString("Process status"));
    QCOMPARE(h().panel(2), panel2);
    QCOMPARE(shownPreviews(h()), QStringList{shown});
    QCOMPARE(h().image(qPrintable(shown))->picture() != pictureBefore, pictureChanged);
    // A changed picture must also be an empty one, so no half-read bitmap stays on the screen.
    if (pictureChanged) QVERIFY(h().image(qPrintable(shown))->picture().isNull());
    QCOMPARE(h().window.core().runMode(), runMode);
    QCOMPARE(h().button("BitBtnMessage")->isEnabled(), message);
    QCOMPARE(h().item("Message1")->isEnabled(), message);
    QCOMPARE(h().button("BitBtnRun")->isEnabled(), run);
    QCOMPARE(h().item("Run1")->isEnabled(), run);
    // No row gets as far as sizing the previews.
    for (const char* preview : {"Image1", "Image2", "Image3"}) {
        QCOMPARE(h().image(preview)->size(), QSize(257, 128));
        QCOMPARE(h().image(preview)->stretch(), true);
    }
}

void MainWindowTest::carrierDialogRemembersItsName() {
    const QString first = writeBmp("first.bmp", {});
    h().chooseCarrier(first);
    h().dialogs.cancel();
    h().click("BitBtnCarrier");
    h().dialogs.cancel();
    h().click("BitBtnCarrier");
    // The log is read once all three dialogs have run. The reference then stays on a list that no
    // longer grows.
    const auto& runs = h().dialogs.fileDialogs();
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].initialName, QString());
    QCOMPARE(runs[1].initialName, first);
    // Cancelling empties the carrier name in the core, as carrierFailures shows, yet the dialog
    // still proposes the first file. The two names are kept separately.
    QCOMPARE(runs[2].initialName, first);
    // Two semicolons separate the filters in a Qt file dialog, and the first one is preselected.
    QCOMPARE(runs[0].setup.filter, QString("All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
                                           "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
}

// ---- the Message and Run commands ------------------------------------------

void MainWindowTest::messageCommand() {
    h().chooseCarrier(writeBmp("carrier.bmp", {64, 64}));
    const QString message = writeFile("message.bin", velmic::test::patternBytes(300));
    h().chooseMessage(message);
    QCOMPARE(h().panel(2), QString("Message Size: 300"));
    QCOMPARE(QString::fromStdString(h().window.core().messageFileName()), message);

    // A typed name that does not exist is taken, and measures -1.
    h().chooseMessage(path("absent.bin"));
    QCOMPARE(h().panel(2), QString("Message Size: -1"));

    // Cancelling forgets the chosen message but leaves panel 2 as it was. The panel text is
    // therefore no sign that a message is set.
    h().dialogs.cancel();
    h().click("BitBtnMessage");
    QCOMPARE(QString::fromStdString(h().window.core().messageFileName()), QString());
    QCOMPARE(h().panel(2), QString("Message Size: -1"));
    QVERIFY(h().button("BitBtnMessage")->isEnabled());

    h().run(path("out.bmp"));
    // A save name was given, so the box comes from the missing message alone, and no output file
    // may have been created by then.
    QCOMPARE(h().boxes(), QStringList{plain("Message file is NOT Ready")});
    QVERIFY(!QFileInfo::exists(path("out.bmp")));
}

void MainWindowTest::runChecks_data() {
    QTest::addColumn<QString>("carrier");  // clean, cryptic, none
    QTest::addColumn<bool>("withMessage");
    QTest::addColumn<bool>("saved");  // the save dialog answers a name rather than cancelling
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("box");
    // The dialog column is filled in each row: Run asks for the output name first and checks what
    // is missing afterwards.
    QTest::newRow("no carrier") << "none" << true << true << "Please save the encrypted BMP file"
                                << "Carrier file is NOT Ready";
    QTest::newRow("encrypt, no message, name given") << "clean" << false << true << "Please save the encrypted BMP file"
                                                     << "Message file is NOT Ready";
    // Message and save name are both missing here, and the message is reported. Together with the
    // row above it fixes the order of the two checks.
    QTest::newRow("encrypt, no message, cancelled") << "clean" << false << false << "Please save the encrypted BMP file"
                                                    << "Message file is NOT Ready";
    QTest::newRow("encrypt, save cancelled") << "clean" << true << false << "Please save the encrypted BMP file"
                                             << "CarrierSave file is NOT Ready";
    QTest::newRow("decrypt, save cancelled") << "cryptic" << true << false << "Please save the decrypted file"
                                             << "MessageSave file is NOT Ready";
}

void MainWindowTest::runChecks() {
    QFETCH(QString, carrier);
    QFETCH(bool, withMessage);
    QFETCH(bool, saved);
    QFETCH(QString, dialog);
    QFETCH(QString, box);
    // Choosing a message needs a clean carrier, since a cryptic one disables the command. Recovery
    // uses no message, so the cryptic row skips this step.
    if (withMessage && carrier != "cryptic") {
        // A message chosen while a clean carrier was loaded stays chosen.
        h().chooseCarrier(writeBmp("for-message.bmp", {64, 64}));
        h().chooseMessage(writeFile("message.bin", velmic::test::patternBytes(20)));
    }
    if (carrier == "none") {
        // Cancelling the carrier dialog is how a chosen carrier is dropped again while the message
        // chosen before stays.
        h().dialogs.cancel();
        h().click("BitBtnCarrier");
    } else {
        h().chooseCarrier(writeBmp("carrier.bmp", {64, 64, 24, false, carrier == "cryptic" ? 4u : 0u}));
    }
    h().dialogs.clearLog();

    const QString output = path("out.bin");
    if (saved) {
        h().dialogs.choose(output);
    } else {
        h().dialogs.cancel();
    }
    // Run is disabled without a carrier; the handler is called all the same.
    h().window.core().BitBtnRunClick();
    // The checks should refuse before any work begins, and the wait then returns at once. If a run
    // did start, it would end here before the results are compared.
    QVERIFY(h().waitForWork());

    QCOMPARE(h().dialogs.fileDialogs().size(), 1);
    QCOMPARE(h().dialogs.fileDialogs().first().setup.title, dialog);
    QCOMPARE(h().boxes(), QStringList{plain(box)});
    // The answer of the save dialog is recorded although the run was refused, and a cancelled
    // dialog leaves it empty.
    QCOMPARE(QString::fromStdString(h().window.core().saveFileName()), saved ? output : QString());
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(h().panel(1), QString("Process status"));
}

// Holds a run at the first write of its output, and watches status panel 1:
// the texts it was painted with from the start of the run until the write
// goes on. The write may come on the codec's own thread, which only passes
// the gate.
class ProcessStatusWatch : public QObject {
public:
    explicit ProcessStatusWatch(MainWindowHarness& harness)
        : m_label(harness.window.findChild<QLabel*>("StatusPanel1")) {
        // Qt removes the filter when the watch is destroyed, so the watch may go before the label
        // does.
        m_label->installEventFilter(this);
    }
    // Call this before each run to be watched, and between runs only: it frees the previous gate,
    // to which the hook holds a bare pointer until it is replaced below.
    void arm(velmic::test::WatchedFileSystem& files) {
        m_gate = std::make_unique<velmic::test::Gate>();
        m_paints.clear();
        files.atWrite = [gate = m_gate.get()](std::int64_t written) {
            // Only a write at the start of an output meets the gate, the later ones go straight
            // on. The hook also stays in place for unwatched runs, such as the second hiding, so a
            // gate once opened has to let them through.
            if (written == 0) gate->pass();
        };
    }
    // Waits, with the window's events going on, until the work is held and
    // the panel has been painted with text; then lets the work go on. So
    // the text was on the screen before the first byte of the output.
    bool paintedBeforeTheOutput(const QString& text) {
        // qWaitFor keeps the window's events going, which is what lets the panel repaint while the
        // work is held. The list of paints is touched on the window's thread alone and needs no
        // lock.
        const bool painted = QTest::qWaitFor([&] { return m_gate->reached() && m_paints.contains(text); });
        // Opened even when the text did not appear in time. Otherwise the work would stay held and
        // could not end.
        m_gate->open();
        return painted;
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter sees the event before the label draws, so this text is what is about to be
        // painted. Nothing is recorded until arm has made a gate.
        if (event->type() == QEvent::Paint && m_gate) m_paints.append(m_label->text());
        // False passes the event on to the label. True would swallow the paint being watched.
        return false;
    }

private:
    QLabel* m_label;
    std::unique_ptr<velmic::test::Gate> m_gate;
    QStringList m_paints;
};

void MainWindowTest::roadOfHidingAndRecovery() {
    MainWindowHarness& harness = h();
    velmic::test::WatchedFileSystem& files = this->files();
    ProcessStatusWatch watch(harness);

    // 96 x 80 at 24 bits makes 23094 bytes, which can carry (23094 - 454) / 8 = 2830, so the 1000
    // bytes of the message fit.
    const QString carrier = writeBmp("carrier.bmp", {96, 80, 24, false, 0, 5});
    const Bytes messageBytes = velmic::test::patternBytes(1000, 11);
    const QString message = writeFile("message.bin", messageBytes);
    const QString hidden = path("hidden.bmp");

    harness.chooseCarrier(carrier);
    harness.chooseMessage(message);
    QCOMPARE(harness.panel(2), QString("Message Size: 1000"));
    watch.arm(files);
    harness.dialogs.choose(hidden);
    // press, not click: click waits for the work to end, but the gate holds the work until
    // paintedBeforeTheOutput opens it.
    harness.press("BitBtnRun");
    QVERIFY2(watch.paintedBeforeTheOutput("running..."), "running... was not painted before the output");
    QVERIFY(harness.waitForWork());
    QCOMPARE(harness.panel(1), QString("OK"));
    QCOMPARE(harness.boxes(), QStringList{plain(kEncryptDone + hidden)});
    QCOMPARE(harness.dialogs.fileDialogs().last().setup.defaultSuffix, QString("bmp"));
    QCOMPARE(shownPreviews(harness), QStringList({"Image1", "Image2"}));
    velmic::SystemFileSystem systemFiles;
    // Image2 has to show what is in the output file, so the expected picture is loaded from that
    // file.
    QCOMPARE(harness.image("Image2")->picture(), velmic::test::loadPicture(hidden, systemFiles, QSize(257, 257)));

    // The output differs from the carrier only in the length field and in
    // bit 0 of the payload bytes, whose parities spell the message.
    const Bytes carrierBytes = velmic::test::readFileBytes(carrier.toStdString());
    const Bytes hiddenBytes = velmic::test::readFileBytes(hidden.toStdString());
    QCOMPARE(hiddenBytes.size(), carrierBytes.size());
    // The length goes into bytes 6 to 9, the reserved words of the BMP header. This is the field
    // that makes the output a cryptic carrier.
    QCOMPARE(velmic::readField(&hiddenBytes[6]), 1000);
    for (std::size_t i = 0; i < hiddenBytes.size(); ++i) {
        if (i >= 6 && i < 10) continue;
        // The payload begins at byte 454 and uses eight carrier bytes for each message byte, so
        // 1000 bytes reach from 454 up to and including 8453.
        const bool payload = i >= 454 && i < 454 + 8 * messageBytes.size();
        // Setting bit 0 on both sides hides the one bit that may differ and compares the other
        // seven.
        QCOMPARE(hiddenBytes[i] | 1, carrierBytes[i] | 1);
        if (!payload) QCOMPARE(hiddenBytes[i], carrierBytes[i]);
        if (payload) {
            const std::size_t bit = i - 454;
            // The message bits come highest first. Byte 471, for example, is bit 17 of the
            // payload: message byte 17 / 8 = 2, shifted by 7 - 1 = 6.
            QCOMPARE(velmic::bitCarriedBy(hiddenBytes[i]), (messageBytes[bit / 8] >> (7 - bit % 8)) & 1);
        }
    }

    // Nothing is reset: Run again asks for a new name and hides again.
    const QString again = path("again.bmp");
    harness.run(again);
    QCOMPARE(harness.dialogs.fileDialogs().last().initialName, hidden);
    // Hiding the same message in the same carrier gives the same bytes, so no run may depend on
    // what an earlier one left behind.
    QCOMPARE(velmic::test::readFileBytes(again.toStdString()), hiddenBytes);

    // The road back: the result is a cryptic carrier.
    harness.dialogs.clearLog();
    harness.chooseCarrier(hidden);
    QCOMPARE(harness.panel(2), QString("Message Size: 1000"));
    QCOMPARE(shownPreviews(harness), QStringList{"Image3"});
    QVERIFY(!harness.button("BitBtnMessage")->isEnabled());
    QCOMPARE(harness.window.core().runMode(), 1);

    const QString recovered = path("recovered.bin");
    // The watch is armed again so that the "running..." of the hiding run cannot stand in for the
    // recovery's own.
    watch.arm(files);
    harness.dialogs.choose(recovered);
    harness.press("BitBtnRun");
    QVERIFY2(watch.paintedBeforeTheOutput("running..."), "running... was not painted before the output");
    QVERIFY(harness.waitForWork());
    QCOMPARE(harness.dialogs.fileDialogs().last().setup.title, QString("Please save the decrypted file"));
    QCOMPARE(harness.panel(1), QString("OK"));
    QCOMPARE(harness.boxes(), QStringList{plain(kDecryptDone + recovered)});
    QCOMPARE(velmic::test::readFileBytes(recovered.toStdString()), messageBytes);
    // Recovery yields a file that need not be a picture, so the previews stay as they were.
    QCOMPARE(shownPreviews(harness), QStringList{"Image3"});
    // Each dialog of the whole round trip met a scripted answer, so none was opened that the test
    // did not expect.
    QCOMPARE(harness.dialogs.unanswered(), 0);
}

void MainWindowTest::newCarrierKeepsTheChosenMessage() {
    const Bytes messageBytes = velmic::test::patternBytes(40, 3);
    h().chooseCarrier(writeBmp("first.bmp", {64, 64}));
    h().chooseMessage(writeFile("message.bin", messageBytes));
    const QString second = writeBmp("second.bmp", {32, 32, 24, false, 0, 8});
    h().chooseCarrier(second);
    // The panel now describes the new carrier, while the chosen message is still held. The run
    // below shows that it is used without being chosen again.
    QCOMPARE(h().panel(2), QString("No Message"));

    const QString hidden = path("hidden.bmp");
    h().run(hidden);
    QCOMPARE(h().panel(1), QString("OK"));
    h().chooseCarrier(hidden);
    const QString recovered = path("recovered.bin");
    h().run(recovered);
    // Recovering the message from the new output proves which message was hidden, which the boxes
    // and panels could not.
    QCOMPARE(velmic::test::readFileBytes(recovered.toStdString()), messageBytes);
    QCOMPARE(h().boxes(), QStringList({plain(kEncryptDone + hidden), plain(kDecryptDone + recovered)}));
}

void MainWindowTest::operationReports_data() {
    QTest::addColumn<uint>("reserved");  // of the carrier: 0 hides, otherwise recovers
    QTest::addColumn<int>("messageSize");
    QTest::addColumn<QString>("saveName");  // in the scratch folder
    QTest::addColumn<QString>("fault");     // none, write, read
    QTest::addColumn<QString>("box");       // kind|text; %1 carrier, %2 message, %3 output
    QTest::addColumn<QString>("status");    // panel 1 afterwards
    QTest::addColumn<bool>("outputExists");

    // A 64 x 64 carrier holds (12342 - 454) / 8 = 1486 bytes.
    QTest::newRow("message too large") << 0u << 1487 << "out.bmp"
                                       << "none"
                                       << "plain|%2 too large\nor\n%1 too small"
                                       << "Process status" << false;
    // Exactly the capacity must pass and the row above, one byte more, must not. The pair pins the
    // limit on both sides.
    QTest::newRow("largest message") << 0u << 1486 << "out.bmp"
                                     << "none"
                                     << "plain|" + kEncryptDone + "%3"
                                     << "OK" << true;
    // An output that cannot be created leaves the status at "Process status". The next rows fail
    // after the work has begun and end at "failed".
    QTest::newRow("output cannot be created") << 0u << 10 << "no-such-folder/out.bmp"
                                              << "none"
                                              << "plain|Can't create file %3"
                                              << "Process status" << false;
    // The write breaks off part of the way, and the unfinished output must not remain under its
    // name.
    QTest::newRow("write fails while hiding") << 0u << 10 << "out.bmp"
                                              << "write"
                                              << "plain|Can't write file %3"
                                              << "failed" << false;
    QTest::newRow("read fails while hiding") << 0u << 10 << "out.bmp"
                                             << "read"
                                             << "plain|Can't read file %1"
                                             << "failed" << false;
    // The output is complete; only showing it fails, and no completion box follows.
    QTest::newRow("output cannot be shown") << 0u << 10 << "out.dat"
                                            << "none"
                                            << "error|Unknown picture file extension (.dat)"
                                            << "OK" << true;
    QTest::newRow("recovered output cannot be created") << 10u << 0 << "no-such-folder/out.bin"
                                                        << "none"
                                                        << "plain|Can't create file %3"
                                                        << "Process status" << false;
    QTest::newRow("read fails while recovering") << 10u << 0 << "out.bin"
                                                 << "read"
                                                 << "plain|Can't read file %1"
                                                 << "failed" << false;
    // The message is 1000 bytes long so that its output goes past the 500 set in the write fault.
    // The 10 bytes of the other recovery rows would not get that far.
    QTest::newRow("write fails while recovering") << 1000u << 0 << "out.bin"
                                                  << "write"
                                                  << "plain|Can't write file %3"
                                                  << "failed" << false;
    // A length the carrier cannot hold is refused before any work.
    QTest::newRow("length beyond the carrier") << 1487u << 0 << "out.bin"
                                               << "none"
                                               << "plain|damaged"
                                               << "Process status" << false;
    // As a signed 32-bit number this is -2147483648. It has to be refused as well, so a check
    // against the upper limit alone would not do.
    QTest::newRow("length with the top bit set") << 0x80000000u << 0 << "out.bin"
                                                 << "none"
                                                 << "plain|damaged"
                                                 << "Process status" << false;
}

void MainWindowTest::operationReports() {
    QFETCH(uint, reserved);
    QFETCH(int, messageSize);
    QFETCH(QString, saveName);
    QFETCH(QString, fault);
    QFETCH(QString, box);
    QFETCH(QString, status);
    QFETCH(bool, outputExists);

    const QString carrier = writeBmp("carrier.bmp", {64, 64, 24, false, reserved});
    const QString output = path(saveName);
    const QString message = writeFile("message.bin", velmic::test::patternBytes(std::size_t(messageSize)));
    // The carrier faults are set at 460, just past the start of the payload at 454, so the header
    // can still be read and the failure falls into the work itself.
    if (fault == "write") faults().setOutputFault(output.toStdString(), {500, false, false});

    h().chooseCarrier(carrier);
    // Set once the preview, which reads through the same files, is read.
    if (fault == "read") faults().setInputFault(carrier.toStdString(), {460, -1});
    // A cryptic carrier disables the Message command, so recovery rows leave the written file
    // unchosen.
    if (reserved == 0) h().chooseMessage(message);
    h().dialogs.clearLog();
    h().run(output);

    QString text = box.section('|', 1).replace("%1", carrier).replace("%2", message).replace("%3", output);
    // The text for a damaged carrier depends on its path and capacity, so it is built by the
    // program's own outcomeText. For this carrier of 12342 bytes the capacity is 1486.
    if (text == "damaged") {
        const auto size = QFileInfo(carrier).size();
        text = qs(velmic::outcomeText(
            velmic::Outcome::damaged(carrier.toStdString(), std::int32_t(reserved), velmic::carrierCapacity(size))));
    }
    QCOMPARE(h().boxes(), QStringList{box.startsWith("error") ? error(text) : plain(text)});
    QCOMPARE(h().panel(1), status);
    QCOMPARE(QFileInfo::exists(output), outputExists);
    // Nothing but the output's own name is ever left in the folder.
    QStringList left;
    // The whole folder is listed, so a temporary file left by a failed or a finished run fails the
    // row, and so does a created no-such-folder.
    for (const auto& entry : scratch().entries()) left.append(qs(entry));
    left.removeAll("carrier.bmp");
    left.removeAll("message.bin");
    QCOMPARE(left, outputExists ? QStringList{saveName} : QStringList());
}

// Supplies main() with a QApplication and runs the slots. The class is declared in this source
// file, so its generated moc code has to be included here as well.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
