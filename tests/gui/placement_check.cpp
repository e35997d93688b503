// Checks under a real X server and window manager what the offscreen tests
// cannot see: every window and box is centred on the whole screen with the
// frame the window manager draws around it, from its first showing on, and
// none moves once it has appeared; the window manager lets no window but a
// file dialog be maximised. scripts/check-placement runs it under Xvfb
// with openbox; with VELMIC_PLACEMENT_SHOTS set to a folder it also saves a
// picture of the screen for each window.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/info_window.h"
#include "app/qt_dialogs.h"
#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"
#include "shown_windows.h"
#include "window_core/message_box.h"

namespace {

// Generous: on a busy two-core machine a window takes seconds to appear.
constexpr int kWaitMs = 30000;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// The screen as the X server and the window manager see it, watched on a
// connection of its own: where the frames are, and where they went after
// they appeared.
class ScreenWatch {
public:
    ScreenWatch() : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect) {
        if (xcb_connection_has_error(x())) return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(x())).data;
        const std::uint32_t changes = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x(), m_root->root, XCB_CW_EVENT_MASK, &changes);
        xcb_flush(x());
    }

    bool connected() const { return m_root != nullptr; }
    QRect screen() const { return {0, 0, m_root->width_in_pixels, m_root->height_in_pixels}; }

    // Running, and done telling what it supports: a window shown before the
    // list of its supported requests is there cannot ask for its frame and
    // is placed as if it had none.
    bool windowManagerRunning() {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const auto reply = owned(
            xcb_get_property_reply(x(), xcb_get_property(x(), 0, m_root->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) return false;
        const auto supported = owned(xcb_get_property_reply(
            x(), xcb_get_property(x(), 0, m_root->root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr));
        if (!supported || supported->format != 32) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
        const int count = xcb_get_property_value_length(supported.get()) / 4;
        const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
        return std::find(atoms, atoms + count, request) != atoms + count;
    }

    // The frame the window manager put around client, once it is on screen.
    std::optional<QRect> frameOf(WId client) {
        follow();
        xcb_window_t frame = xcb_window_t(client);
        for (;;) {
            const auto tree = owned(xcb_query_tree_reply(x(), xcb_query_tree(x(), frame), nullptr));
            if (!tree) return std::nullopt;
            if (tree->parent == m_root->root) break;
            frame = tree->parent;
        }
        if (frame == xcb_window_t(client)) return std::nullopt;  // not yet framed
        const auto attributes =
            owned(xcb_get_window_attributes_reply(x(), xcb_get_window_attributes(x(), frame), nullptr));
        const auto geometry = owned(xcb_get_geometry_reply(x(), xcb_get_geometry(x(), frame), nullptr));
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return std::nullopt;
        m_lastFrame = frame;
        const int border = geometry->border_width;
        return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    }

    // Whether the frame last found moved after it had appeared.
    bool lastFrameMovedAfterAppearing() {
        follow();
        const auto found = m_frames.find(m_lastFrame);
        return found != m_frames.end() && found->second.movedAfterMapping;
    }

    // Whether the window manager lets the user maximise client, as it says
    // in the actions it allows (empty until it has managed the window).
    bool allowsMaximising(WId client) {
        const auto reply = owned(xcb_get_property_reply(
            x(), xcb_get_property(x(), 0, xcb_window_t(client), atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM, 0, 64),
            nullptr));
        if (!reply || reply->format != 32) return false;
        const auto* actions = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        const xcb_atom_t horizontally = atom("_NET_WM_ACTION_MAXIMIZE_HORZ");
        const xcb_atom_t vertically = atom("_NET_WM_ACTION_MAXIMIZE_VERT");
        return std::any_of(actions, actions + count,
                           [&](xcb_atom_t action) { return action == horizontally || action == vertically; });
    }

    // Asks the window manager to move the frame last found, around client, as
    // a user dragging it would.
    void moveFrame(WId client, QPoint topLeft) {
        m_movedFrame = m_lastFrame;
        m_movedTo = topLeft;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xcb_window_t(client);
        message.type = atom("_NET_MOVERESIZE_WINDOW");
        constexpr std::uint32_t kNorthWestGravity = 1;
        constexpr std::uint32_t kXAndY = (1u << 8) | (1u << 9);
        constexpr std::uint32_t kFromUser = 2u << 12;
        message.data.data32[0] = kNorthWestGravity | kXAndY | kFromUser;
        message.data.data32[1] = std::uint32_t(topLeft.x());
        message.data.data32[2] = std::uint32_t(topLeft.y());
        xcb_send_event(x(), 0, m_root->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(x());
    }

private:
    struct Frame {
        QPoint position;
        bool mapped = false;
        bool movedAfterMapping = false;
    };

    xcb_connection_t* x() const { return m_connection.get(); }

    xcb_atom_t atom(const char* name) {
        const auto length = static_cast<std::uint16_t>(std::strlen(name));
        const auto reply = owned(xcb_intern_atom_reply(x(), xcb_intern_atom(x(), 0, length, name), nullptr));
        if (!reply) return XCB_ATOM_NONE;
        return reply->atom;
    }

    // Reads what happened to the root's children since the last look.
    void follow() {
        while (auto event = owned(xcb_poll_for_event(x()))) {
            switch (event->response_type & 0x7F) {
            case XCB_CREATE_NOTIFY: {
                const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event.get());
                m_frames[created->window] = Frame{{created->x, created->y}};
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
                Frame& frame = m_frames[configured->window];
                const QPoint position(configured->x, configured->y);
                const bool askedFor = configured->window == m_movedFrame && position == m_movedTo;
                if (frame.mapped && position != frame.position && !askedFor) frame.movedAfterMapping = true;
                frame.position = position;
                break;
            }
            case XCB_MAP_NOTIFY:
                m_frames[reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window].mapped = true;
                break;
            case XCB_DESTROY_NOTIFY:
                m_frames.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window);
                break;
            default: break;
            }
        }
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    xcb_screen_t* m_root = nullptr;
    std::map<xcb_window_t, Frame> m_frames;
    xcb_window_t m_lastFrame = XCB_WINDOW_NONE;
    // The move asked for by moveFrame is the user's, not a jump.
    xcb_window_t m_movedFrame = XCB_WINDOW_NONE;
    QPoint m_movedTo;
};

QString describe(const QRect& frame) {
    return QStringLiteral("frame %1,%2 %3x%4, centre %5,%6")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x() + frame.width() / 2.0)
        .arg(frame.y() + frame.height() / 2.0);
}

}  // namespace

class PlacementCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindow();
    // clang-format off
    void boxesAndDialogs_data();
    // clang-format on
    void boxesAndDialogs();
    // clang-format off
    void aboutAndHelp_data();
    // clang-format on
    void aboutAndHelp();

private:
    // Waits for window's frame, checks that it is centred on the screen and
    // has not moved since it appeared, and saves a picture of the screen.
    void checkCentred(QWidget& window, const QString& name, QRect* frame = nullptr);
    // One showing of About or Help; in the second the user moves it.
    void checkShowing(QWidget& window, const QString& which, int showing);

    ScreenWatch m_watch;
};

void PlacementCheck::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_watch.connected())
        QFAIL("needs an X server and a window manager: run scripts/check-placement");
    QVERIFY2(QTest::qWaitFor([this] { return m_watch.windowManagerRunning(); }, kWaitMs), "no window manager");
}

void PlacementCheck::checkCentred(QWidget& window, const QString& name, QRect* measured) {
    std::optional<QRect> frame;
    QVERIFY2(QTest::qWaitFor([&] { return (frame = m_watch.frameOf(window.winId())).has_value(); }, kWaitMs),
             qPrintable(name + QStringLiteral(": never appeared")));
    const QRect screen = m_watch.screen();
    const QString found =
        QStringLiteral("%1 on %2x%3: %4").arg(name).arg(screen.width()).arg(screen.height()).arg(describe(*frame));
    qInfo("%s", qPrintable(found));
    if (measured != nullptr) *measured = *frame;

    const QString folder = qEnvironmentVariable("VELMIC_PLACEMENT_SHOTS");
    if (!folder.isEmpty()) {
        // Painted now, so that the picture shows the window's present state.
        window.repaint();
        const QString file =
            QStringLiteral("%1/%2x%3-%4.png").arg(folder).arg(screen.width()).arg(screen.height()).arg(name);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(file));
    }
    // Centred within a pixel: twice the centres differ by at most 2.
    const QPoint offCentre = (frame->topLeft() * 2 + QPoint(frame->width(), frame->height())) -
                             (screen.topLeft() * 2 + QPoint(screen.width(), screen.height()));
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2, qPrintable(found));
    QVERIFY2(!m_watch.lastFrameMovedAfterAppearing(), qPrintable(name + QStringLiteral(": moved after it appeared")));
}

void PlacementCheck::mainWindow() {
    velmic::SystemFileSystem files;
    velmic::test::MainWindowHarness h(files);
    QVERIFY(h.start());
    checkCentred(h.window, QStringLiteral("main"));
    QVERIFY2(!m_watch.allowsMaximising(h.window.winId()), "the main window can be maximised");

    // The default-button frame on Run with the focus on a line panel.
    velmic::test::ScratchDir scratch;
    const std::string carrier = scratch.file("clean.bmp");
    velmic::test::writeFileBytes(carrier, velmic::test::makeBmp({}));
    h.chooseCarrier(QString::fromStdString(carrier));
    h.widget("Panel1")->setFocus();
    QVERIFY(h.button("BitBtnRun")->isDefault());
    checkCentred(h.window, QStringLiteral("main-run-default"));
}

void PlacementCheck::boxesAndDialogs_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("message box") << "message-box";
    QTest::newRow("error box") << "error-box";
    QTest::newRow("open dialog") << "open-dialog";
    QTest::newRow("save dialog") << "save-dialog";
}

void PlacementCheck::boxesAndDialogs() {
    QFETCH(QString, what);
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        QDialog* dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = velmic::test::openDialog()) != nullptr; }, kWaitMs)) return;
        checkCentred(*dialog, what);
        // A box is as large as its text needs; a file dialog may grow.
        if (what.endsWith(QLatin1String("-box")) && m_watch.allowsMaximising(dialog->winId()))
            QTest::qFail(qPrintable(what + QStringLiteral(" can be maximised")), __FILE__, __LINE__);
        checked = !QTest::currentTestFailed();
        dialog->reject();
    });
    velmic::QtDialogs dialogs;
    const std::string title = "velmic";
    if (what == "message-box") dialogs.showBox(velmic::plainMessageBox(title, "Message file is NOT Ready"));
    if (what == "error-box") dialogs.showBox(velmic::errorBox(title, "Bitmap image is not valid"));
    if (what == "open-dialog") dialogs.runFileDialog(velmic::openPictureDialogSetup(), {});
    if (what == "save-dialog") dialogs.runFileDialog(velmic::saveDialogSetup(), {});
    QVERIFY(checked);
}

void PlacementCheck::aboutAndHelp_data() { velmic::test::addInfoWindowRows(); }

// Centred every time it is shown; moved while open, it stays where it was put.
void PlacementCheck::aboutAndHelp() {
    QFETCH(QString, which);
    velmic::test::RecordingOpener opener;
    const std::unique_ptr<velmic::InfoWindow> window = velmic::test::makeInfoWindow(which, opener);
    for (int showing = 1; showing <= 3; ++showing) {
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            checkShowing(*window, which, showing);
            checked = !QTest::currentTestFailed();
            window->reject();
        });
        window->exec();
        QVERIFY(checked);
    }
}

void PlacementCheck::checkShowing(QWidget& window, const QString& which, int showing) {
    QRect frame;
    checkCentred(window, QStringLiteral("%1-%2").arg(which).arg(showing), &frame);
    QVERIFY2(!m_watch.allowsMaximising(window.winId()), qPrintable(which + QStringLiteral(" can be maximised")));
    if (QTest::currentTestFailed() || showing != 2) return;

    const QPoint dragged = frame.topLeft() - QPoint(150, 100);
    const QPoint before = window.pos();
    m_watch.moveFrame(window.winId(), dragged);
    std::optional<QRect> moved;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     moved = m_watch.frameOf(window.winId());
                     return moved && moved->topLeft() == dragged && window.pos() != before;
                 },
                 kWaitMs),
             "the window manager did not move the window");
    // Whatever the window hears of the move and of being activated, it stays.
    window.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return window.isActiveWindow(); }, kWaitMs));
    QCOMPARE(m_watch.frameOf(window.winId())->topLeft(), dragged);
    QVERIFY(!m_watch.lastFrameMovedAfterAppearing());
}

QTEST_MAIN(PlacementCheck)
#include "placement_check.moc"
