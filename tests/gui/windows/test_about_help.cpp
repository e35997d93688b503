/*
 * Checks the About and Help windows against their designs and in use: frame, contents, centring,
 * closing, and the About window's link. The test functions paired with a `_data` function run once
 * for each row it adds, and window names in the rows are turned into windows by `makeWindow`.
 * Anything that needs a window on screen happens inside `execWith`, whose callback runs in the
 * modal loop and stores what it sees in locals. The assertions on those locals mostly follow once
 * the loop has ended. Link tests park the mouse before they move it, and a `RecordingOpener` takes
 * the place of a browser.
 */
#include "app/about.h"
#include "app/fonts.h"
#include "app/help.h"
#include "app/window_placement.h"
#include "windows/home_page.h"
#include "windows/info_window_designs.h"

#include "label_fit.h"
#include "recording_opener.h"
#include "resources/program_icon.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

using velmic::test::RecordingOpener;

namespace design = velmic::design;

// Both windows are exercised through the same table rows.
std::unique_ptr<velmic::InfoWindow> makeWindow(const QString& which, velmic::UrlOpener& opener) {
    // Any name other than "about" gives the Help window. The tests declare the opener before the
    // window, so it is destroyed after the window it was handed to.
    if (which == QLatin1String("about")) return std::make_unique<TFormAbout>(opener);
    return std::make_unique<TFormHelp>();
}

const design::WindowDesign& designOf(const QString& which) {
    return which == QLatin1String("about") ? velmic::aboutWindowDesign() : velmic::helpWindowDesign();
}

// The About window's link: its colour, and the one it turns under the mouse.
QRgb linkBlue() { return design::controlNamed(velmic::aboutWindowDesign(), "Label1").colour->rgb(); }
QRgb linkRed() { return design::controlNamed(velmic::aboutWindowDesign(), "Label1").hotColour->rgb(); }

template <typename T>
T* child(QWidget& window, const char* name) {
    // The search goes by object name and covers nested children too. A missing name, or one with
    // another type, ends the whole program through qFatal, so callers use the result without a
    // null check.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no child %s", name);
    return found;
}

// Runs the window modally and calls `whileShown` from inside its event loop.
// Whatever `whileShown` does, the loop is ended afterwards so a fault cannot
// hang the test.
void execWith(QDialog& window, const std::function<void()>& whileShown) {
    // A zero timer fires only once an event loop runs, so the callback starts after exec() has
    // shown the window. The visibility test skips done() when the callback has already closed the
    // window itself.
    QTimer::singleShot(0, &window, [&] {
        whileShown();
        if (window.isVisible()) window.done(QDialog::Rejected);
    });
    // Blocks until the window is hidden, which is why callbacks may capture the caller's locals by
    // reference and the caller may read them on the next line.
    window.exec();
}

// QColor::rgb() sets the alpha byte to 0xFF. The mask drops it, so opaque red reads 0xFF0000
// rather than 0xFFFF0000 and can be compared with the design's colours.
QRgb linkColour(QWidget& about) {
    return child<QLabel>(about, "Label1")->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

// Where the mouse goes for a step of the link tests: the centre of a named
// control, or a spot of the About window's own background.
QPoint spotOf(QWidget& about, const QString& target) {
    // The point must lie on no child widget; linkColourFollowsTheMouse checks that with childAt()
    // before it relies on it.
    if (target == QLatin1String("background")) return QPoint(5, 5);
    // geometry() is relative to the parent, so the centre is a window position only for direct
    // children of the window.
    return child<QWidget>(about, target.toLatin1().constData())->geometry().center();
}

// Events go to the native window, so Qt itself picks the control under the point and sends enter
// and leave events. windowHandle() is null until the native window exists, so call this from
// inside execWith.
void hover(QWidget& about, const QString& target) { QTest::mouseMove(about.windowHandle(), spotOf(about, target)); }

// A move to where the mouse already is never arrives, so each test starts from
// a spot that no test visits and where the mouse leaves the link alone.
void parkMouse(QWidget& about) {
    QTest::mouseMove(about.windowHandle(), child<QWidget>(about, "Image1")->pos() + QPoint(1, 1));
}

enum class CloseAction { OkClick, CloseBox, ReturnKey, EnterKey, SpaceKey, EscapeKey };

}  // namespace

// Lets the enum be a test data column. The macro specialises a template of Qt's, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CloseAction)

class TestAboutHelp : public QObject {
    Q_OBJECT

private slots:
    // clang-format off
    void centredClientPosition_data();
    // clang-format on
    void centredClientPosition();
    // clang-format off
    void centredEachTimeShownAndLeftWhereMoved_data();
    // clang-format on
    void centredEachTimeShownAndLeftWhereMoved();
    // clang-format off
    void windowFrame_data();
    // clang-format on
    void windowFrame();
    // clang-format off
    void contents_data();
    // clang-format on
    void contents();
    // clang-format off
    void closing_data();
    // clang-format on
    void closing();
    // Has no data function, so it runs once, and for the About window only.
    void showingAgainShowsTheSameWindow();
    // clang-format off
    void linkColourFollowsTheMouse_data();
    // clang-format on
    void linkColourFollowsTheMouse();
    // clang-format off
    void linkOpensTheHomePage_data();
    // clang-format on
    void linkOpensTheHomePage();
};

void TestAboutHelp::centredClientPosition_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QMargins>("frameExtents");  // left, top, right, bottom
    QTest::addColumn<QPoint>("clientPosition");

    // The expected position is half the free space, rounded down, plus the frame's left and top
    // extents. Without a frame, (1024 - 325) / 2 = 349.5 gives 349 and (768 - 177) / 2 = 295.5
    // gives 295.
    const QRect small(0, 0, 1024, 768);
    const QRect large(0, 0, 1280, 1024);
    // clang-format off
    QTest::newRow("no frame")               << small << QSize(325, 177) << QMargins()               << QPoint(349, 295);
    // The frame is centred, not the client area. It is 177 + 20 + 1 = 198 high, so its top is at
    // (768 - 198) / 2 = 285 and the client starts 20 lower, at 305.
    QTest::newRow("title bar and borders")  << small << QSize(325, 177) << QMargins(1, 20, 1, 1)    << QPoint(349, 305);
    QTest::newRow("main window, large")     << large << QSize(547, 361) << QMargins(1, 20, 1, 1)    << QPoint(366, 341);
    // Left and right differ, so swapping them would show. The frame is 447 + 4 + 10 = 461 wide,
    // its left edge is at 281, and adding the left extent of 4 gives 285.
    QTest::newRow("uneven frame")           << small << QSize(447, 241) << QMargins(4, 30, 10, 6)   << QPoint(285, 275);
    // The screen's own origin counts: 1024 + (1280 - 455) / 2 = 1436, plus the left extent of 4,
    // is 1440.
    QTest::newRow("second screen")          << QRect(1024, 0, 1280, 1024) << QSize(447, 241) << QMargins(4, 24, 4, 4)
                                            << QPoint(1440, 401);
    // The frame is 382 high on a screen of 300, so plain centring would put its top at -41. It is
    // held at the screen's top edge instead, which leaves the title bar in view and the client at
    // 20.
    QTest::newRow("taller than the screen") << QRect(0, 0, 640, 300) << QSize(547, 361) << QMargins(1, 20, 1, 1)
                                            << QPoint(46, 20);
    // clang-format on
}

void TestAboutHelp::centredClientPosition() {
    QFETCH(QRect, screen);
    QFETCH(QSize, clientSize);
    QFETCH(QMargins, frameExtents);
    QFETCH(QPoint, clientPosition);
    QCOMPARE(velmic::centredClientPosition(screen, clientSize, frameExtents), clientPosition);
}

void TestAboutHelp::centredEachTimeShownAndLeftWhereMoved_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

void TestAboutHelp::centredEachTimeShownAndLeftWhereMoved() {
    QFETCH(QString, window);
    RecordingOpener opener;
    auto form = makeWindow(window, opener);
    const QPoint dragged(-120, 45);
    // The same window is shown three times, and each showing ends with it dragged away. The second
    // and third therefore fail if it reopens where it was left.
    for (int showing = 1; showing <= 3; ++showing) {
        QRect shown;
        QRect moved;
        QRect screen;
        execWith(*form, [&] {
            shown = form->frameGeometry();
            screen = form->screen()->geometry();
            // Where the user drags it, it stays while it is open.
            form->move(form->pos() + dragged);
            // Lets the move take effect before the window is activated; neither that nor the
            // activation may centre it again.
            QCoreApplication::processEvents();
            form->activateWindow();
            QCoreApplication::processEvents();
            moved = form->frameGeometry();
        });
        // Asserted out here because a failing QVERIFY only returns from the function it stands in,
        // which inside the callback would be the lambda. One pixel is allowed for rounding in the
        // centres.
        QVERIFY2((shown.center() - screen.center()).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("showing %1: frame at %2,%3")
                                .arg(showing)
                                .arg(shown.center().x())
                                .arg(shown.center().y())));
        QCOMPARE(moved, shown.translated(dragged));
    }
}

void TestAboutHelp::windowFrame_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

void TestAboutHelp::windowFrame() {
    QFETCH(QString, window);
    const design::WindowDesign& designed = designOf(window);
    const QSize clientSize(designed.client.width, designed.client.height);
    RecordingOpener opener;
    auto form = makeWindow(window, opener);

    QVERIFY(!form->isVisible());
    QCOMPARE(form->objectName(), QString::fromStdString(designed.name));
    QCOMPARE(form->windowTitle(), QString::fromStdString(designed.caption));
    QCOMPARE(form->font(), velmic::fontOf(designed.font));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form->minimumSize(), clientSize);
    QCOMPARE(form->maximumSize(), clientSize);
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Made without the main window as parent, it still carries the program's icon.
    const QImage icon = velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Both images are brought to one pixel format, so that a difference in storage alone does not
    // fail the comparison.
    QCOMPARE(form->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);

    QRect client;
    QRect frame;
    // The frame's extents are known only while the window is on screen, so both rectangles are
    // read there.
    execWith(*form, [&] {
        client = form->geometry();
        frame = form->frameGeometry();
    });
    QCOMPARE(client.size(), clientSize);
    QVERIFY((frame.center() - form->screen()->geometry().center()).manhattanLength() <= 1);
}

void TestAboutHelp::contents_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

// Every control of the design, where the design puts it: a label at its
// corner, as wide and high as designed or more where its face needs it.
void TestAboutHelp::contents() {
    QFETCH(QString, window);
    RecordingOpener opener;
    auto form = makeWindow(window, opener);
    for (const design::ControlDesign& control : designOf(window).controls) {
        auto* widget = child<QWidget>(*form, control.name.c_str());
        const QRect designed(control.rect.left, control.rect.top, control.rect.width, control.rect.height);
        // The window is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the control would appear if the window did.
        QCOMPARE(widget->isVisibleTo(form.get()), control.visible);
        QCOMPARE(widget->isEnabled(), control.enabled);
        if (control.kind == design::ControlKind::Image) {
            // Sized to its picture, the program icon.
            const QImage icon = velmic::programIconPixmap().toImage();
            QCOMPARE(widget->geometry(), QRect(designed.topLeft(), icon.size()));
            QCOMPARE(static_cast<QLabel*>(widget)->pixmap().toImage(), icon);
        } else if (control.kind == design::ControlKind::Label) {
            auto* label = static_cast<QLabel*>(widget);
            QCOMPARE(label->text(), QString::fromStdString(control.caption));
            QCOMPARE(label->pos(), designed.topLeft());
            QVERIFY(label->width() >= designed.width() && label->height() >= designed.height());
            QCOMPARE(label->font(), velmic::fontOf(*control.font));
            // A label without a colour in the design is expected to be black.
            const QRgb colour = control.colour ? control.colour->rgb() : 0x000000;
            QCOMPARE(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, colour);
            // A substitute face may be wider than the designed one, but never clips.
            const QString clipped = velmic::test::labelClipping(*label, *form);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
        } else {
            // Other kinds must match the design's rectangle exactly. The cast yields null for
            // those that are not push buttons, and their caption is not compared.
            QCOMPARE(widget->geometry(), designed);
            if (auto* button = qobject_cast<QPushButton*>(widget))
                QCOMPARE(button->text(), QString::fromStdString(control.caption));
        }
    }
}

void TestAboutHelp::closing_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<CloseAction>("action");
    QTest::addColumn<bool>("closes");

    // Builds twelve rows, six actions for each window, named like "about Ok" or "help Esc".
    for (const char* window : {"about", "help"}) {
        const QByteArray prefix = QByteArray(window) + ' ';
        QTest::newRow(prefix + "Ok") << window << CloseAction::OkClick << true;
        QTest::newRow(prefix + "close box") << window << CloseAction::CloseBox << true;
        QTest::newRow(prefix + "Return") << window << CloseAction::ReturnKey << true;
        QTest::newRow(prefix + "Enter") << window << CloseAction::EnterKey << true;
        QTest::newRow(prefix + "Space") << window << CloseAction::SpaceKey << true;
        // Esc is the one action that must leave the window open; execWith then ends the loop.
        QTest::newRow(prefix + "Esc") << window << CloseAction::EscapeKey << false;
    }
}

void TestAboutHelp::closing() {
    QFETCH(QString, window);
    QFETCH(CloseAction, action);
    QFETCH(bool, closes);
    RecordingOpener opener;
    auto form = makeWindow(window, opener);
    // Becomes null if the window object is destroyed, which shows whether closing merely hides it.
    QPointer<QWidget> alive = form.get();
    auto* ok = child<QPushButton>(*form, "Button1");

    bool shownModally = false;
    QWidget* focus = nullptr;
    QList<QWidget*> focusable;
    bool hiddenByAction = false;
    execWith(*form, [&] {
        shownModally = form->isVisible() && QApplication::activeModalWidget() == form.get();
        focus = form->focusWidget();
        // Gathers every widget that Tab can reach. The button must be the only one, so that the
        // keyboard focus has nowhere else to go.
        for (QWidget* widget : form->findChildren<QWidget*>())
            if (widget->focusPolicy() & Qt::TabFocus) focusable.append(widget);
        switch (action) {
        case CloseAction::OkClick: QTest::mouseClick(ok, Qt::LeftButton); break;
        case CloseAction::CloseBox: form->windowHandle()->close(); break;
        // Keys are sent straight to the button wherever the focus is, which is why the focus is
        // checked separately.
        case CloseAction::ReturnKey: QTest::keyClick(ok, Qt::Key_Return); break;
        case CloseAction::EnterKey: QTest::keyClick(ok, Qt::Key_Enter); break;
        case CloseAction::SpaceKey: QTest::keyClick(ok, Qt::Key_Space); break;
        case CloseAction::EscapeKey: QTest::keyClick(ok, Qt::Key_Escape); break;
        }
        // Must be read before the callback returns, because execWith then closes a window that is
        // still open and the Esc rows would look as if the key had closed it.
        hiddenByAction = !form->isVisible();
    });

    QVERIFY(shownModally);
    QCOMPARE(focus, ok);
    QCOMPARE(focusable, QList<QWidget*>{ok});
    QCOMPARE(hiddenByAction, closes);
    QVERIFY(alive);
    QVERIFY(!form->isVisible());
}

void TestAboutHelp::showingAgainShowsTheSameWindow() {
    RecordingOpener opener;
    TFormAbout about(opener);
    QWindow* handle = nullptr;

    // Closes the window while the mouse is on the link, so the link is still red when the window
    // is hidden.
    execWith(about, [&] {
        handle = about.windowHandle();
        parkMouse(about);
        hover(about, "Label1");
        about.windowHandle()->close();
    });
    QCOMPARE(linkColour(about), linkRed());

    bool shownAgain = false;
    QRgb colourWhenShownAgain = 0;
    execWith(about, [&] {
        // The same native window handle shows that closing did not destroy the window underneath.
        // The colour is read before anything moves the mouse, so it is the one kept from the first
        // showing.
        shownAgain = about.isVisible() && about.windowHandle() == handle;
        colourWhenShownAgain = linkColour(about);
        QTest::mouseClick(child<QPushButton>(about, "Button1"), Qt::LeftButton);
    });
    QVERIFY(shownAgain);
    QCOMPARE(colourWhenShownAgain, linkRed());
}

void TestAboutHelp::linkColourFollowsTheMouse_data() {
    QTest::addColumn<QStringList>("path");
    // One expected colour for each step of the path, so the two lists in a row must be equally
    // long.
    QTest::addColumn<QList<QRgb>>("colours");

    const QRgb red = linkRed();
    const QRgb blue = linkBlue();
    QTest::newRow("background leaves it blue") << QStringList{"background"} << QList<QRgb>{blue};
    QTest::newRow("onto the link turns it red") << QStringList{"Label1"} << QList<QRgb>{red};
    QTest::newRow("background turns it blue again")
        << QStringList{"Label1", "background", "Label1", "background"} << QList<QRgb>{red, blue, red, blue};
    // Leaving the link is not what turns it blue: only reaching the window's bare background does.
    // After Label1, a move to Label2 keeps it red.
    QTest::newRow("other labels leave it red")
        << QStringList{"Label1", "Label2", "Label3", "Label4", "LabelVelmic"} << QList<QRgb>{red, red, red, red, red};
    QTest::newRow("icon, line and button leave it red")
        << QStringList{"Label1", "Image1", "Panel2", "Button1"} << QList<QRgb>{red, red, red, red};
    // Starts from blue, unlike the rows above, to show that these controls leave the colour as it
    // is and do not set it to red.
    QTest::newRow("other controls do not turn it red")
        << QStringList{"Label2", "Image1", "Button1"} << QList<QRgb>{blue, blue, blue};
}

void TestAboutHelp::linkColourFollowsTheMouse() {
    QFETCH(QStringList, path);
    QFETCH(QList<QRgb>, colours);
    RecordingOpener opener;
    TFormAbout about(opener);
    auto* link = child<QLabel>(about, "Label1");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QCOMPARE(linkColour(about), linkBlue());

    QList<QRgb> seen;
    execWith(about, [&] {
        QVERIFY(about.childAt(spotOf(about, "background")) == nullptr);
        parkMouse(about);
        for (const QString& target : path) {
            hover(about, target);
            // Sampled after each move, so a wrong colour halfway along the path is caught even if
            // the last one is right.
            seen.append(linkColour(about));
        }
    });
    QCOMPARE(seen, colours);
}

void TestAboutHelp::linkOpensTheHomePage_data() {
    QTest::addColumn<QString>("pressOn");
    QTest::addColumn<QString>("releaseOn");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("opened");

    // A list of exactly one address, so opening the page twice for one click would fail too.
    const QStringList home{QString::fromStdString(velmic::homePageAddress())};
    QTest::newRow("click on the link") << "Label1"
                                       << "Label1" << Qt::LeftButton << home;
    QTest::newRow("right click") << "Label1"
                                 << "Label1" << Qt::RightButton << QStringList{};
    // Qt keeps sending mouse events to the widget that was pressed until the release, so the link
    // still receives this one, at a point outside itself, and must open nothing.
    QTest::newRow("released off the link") << "Label1"
                                           << "background" << Qt::LeftButton << QStringList{};
    QTest::newRow("pressed off the link") << "background"
                                          << "Label1" << Qt::LeftButton << QStringList{};
    QTest::newRow("click on another label") << "Label2"
                                            << "Label2" << Qt::LeftButton << QStringList{};
}

void TestAboutHelp::linkOpensTheHomePage() {
    QFETCH(QString, pressOn);
    QFETCH(QString, releaseOn);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, opened);
    RecordingOpener opener;
    TFormAbout about(opener);

    bool stillShown = false;
    execWith(about, [&] {
        parkMouse(about);
        hover(about, pressOn);
        // Press and release are sent separately, with a move between them, so that they can land
        // on different controls. The empty braces mean no keyboard modifiers.
        QTest::mousePress(about.windowHandle(), button, {}, spotOf(about, pressOn));
        hover(about, releaseOn);
        QTest::mouseRelease(about.windowHandle(), button, {}, spotOf(about, releaseOn));
        // Read before execWith closes the window, to show that using the link does not dismiss it.
        stillShown = about.isVisible();
    });
    QCOMPARE(opener.opened, opened);
    QVERIFY(stillShown);
}

// Supplies main() with the application object that widgets need. The test class is declared in a
// .cpp file, so the code moc generates for it has to be included below the class.
QTEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
