// Files dropped on the real window. A .bmp runs the Carrier command and any
// other file, while a clean carrier is loaded, the Message command, each as
// if its dialog had returned the file. Everything else, and anything while
// work is under way, is refused as the drag goes, without a box or a dialog.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/preview_image.h"
#include "bmp_fixture.h"
#include "main_window_harness.h"
#include "window_fixture.h"

using velmic::test::Gate;
using velmic::test::MainWindowHarness;

Q_DECLARE_METATYPE(Qt::DropActions)
Q_DECLARE_METATYPE(Qt::DropAction)

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// What became of a drag over the window: whether its entry, a move over the
// window and the drop were accepted, and with which action.
struct DragEnd {
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

std::unique_ptr<QMimeData> filesData(const QStringList& urls) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& url : urls) list.append(QUrl(url));
    data->setUrls(list);
    return data;
}

}  // namespace

class WindowDropTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void windowTakesDrops();
    // clang-format off
    void refusedDrops_data();
    // clang-format on
    void refusedDrops();
    // clang-format off
    void droppedBitmapRunsTheCarrierCommand_data();
    // clang-format on
    void droppedBitmapRunsTheCarrierCommand();
    void droppedNonBitmapFileIsRefusedAsCarrierByTheCommand();
    void droppedFileRunsTheMessageCommandForACleanCarrier();
    // clang-format off
    void dropsAreRefusedWhileWorkIsUnderWay_data();
    // clang-format on
    void dropsAreRefusedWhileWorkIsUnderWay();
    // clang-format off
    void dropIsACopyNeverAMove_data();
    // clang-format on
    void dropIsACopyNeverAMove();

private:
    // Drags data over the window and drops it there, as a file manager
    // would, then waits for the work the drop started.
    DragEnd drag(const QMimeData& data, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                 Qt::DropAction proposed = Qt::CopyAction);
    DragEnd dragFile(const QString& name) { return drag(*filesData({QUrl::fromLocalFile(name).toString()})); }
    // Nothing at all came of the drag.
    void verifyRefused(const DragEnd& end);
};

DragEnd WindowDropTest::drag(const QMimeData& data, Qt::DropActions actions, Qt::DropAction proposed) {
    const QPointF over(h().window.width() / 2.0, h().window.height() / 2.0);
    DragEnd end;
    QDragEnterEvent enter(over.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QCoreApplication::sendEvent(&h().window, &enter);
    end.entered = enter.isAccepted();
    if (!end.entered) return end;
    QDragMoveEvent move(over.toPoint() + QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QCoreApplication::sendEvent(&h().window, &move);
    end.moved = move.isAccepted();
    QDropEvent drop(over, actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QCoreApplication::sendEvent(&h().window, &drop);
    end.dropped = drop.isAccepted();
    end.action = drop.dropAction();
    if (!h().waitForWork()) QTest::qFail("the drop's work did not end", __FILE__, __LINE__);
    return end;
}

void WindowDropTest::verifyRefused(const DragEnd& end) {
    QVERIFY(!end.entered);
    QVERIFY(!h().window.working());
    QCOMPARE(h().boxes(), QStringList());
    QCOMPARE(h().dialogs.fileDialogs().size(), 0);
}

// Drops reach the window wherever they land: no control of it takes them.
void WindowDropTest::windowTakesDrops() {
    QVERIFY(h().window.acceptDrops());
    for (const QWidget* child : h().window.findChildren<QWidget*>()) QVERIFY(!child->acceptDrops());
}

void WindowDropTest::refusedDrops_data() {
    QTest::addColumn<QString>("carrier");  // loaded first: none, clean or cryptic
    QTest::addColumn<QStringList>("urls");
    QTest::newRow("another file, no carrier") << "" << QStringList{"file:%1/notes.txt"};
    QTest::newRow("another file, cryptic carrier") << "cryptic" << QStringList{"file:%1/notes.txt"};
    QTest::newRow("two bitmaps") << "" << QStringList{"file:%1/a.bmp", "file:%1/b.bmp"};
    QTest::newRow("two files, clean carrier") << "clean" << QStringList{"file:%1/notes.txt", "file:%1/a.bmp"};
    QTest::newRow("remote bitmap") << "" << QStringList{"https://example.org/a.bmp"};
    QTest::newRow("remote file, clean carrier") << "clean" << QStringList{"https://example.org/notes.txt"};
    QTest::newRow("missing bitmap") << "" << QStringList{"file:%1/missing.bmp"};
    QTest::newRow("folder named like a bitmap") << "" << QStringList{"file:%1/folder.bmp"};
    QTest::newRow("folder, clean carrier") << "clean" << QStringList{"file:%1/folder.bmp"};
    QTest::newRow("no urls, clean carrier") << "clean" << QStringList{};
}

void WindowDropTest::refusedDrops() {
    QFETCH(QString, carrier);
    QFETCH(QStringList, urls);
    writeBmp("a.bmp");
    writeBmp("b.bmp");
    writeFile("notes.txt", velmic::test::patternBytes(10));
    QVERIFY(QDir(qs(scratch().path())).mkdir("folder.bmp"));
    if (carrier == "clean") h().chooseCarrier(writeBmp("carrier.bmp"));
    if (carrier == "cryptic")
        h().chooseCarrier(writeFile("carrier.bmp", velmic::test::withHiddenMessage(velmic::test::makeBmp({32, 32}),
                                                                                   velmic::test::patternBytes(10))));
    h().dialogs.clearLog();
    const QStringList panels{h().panel(0), h().panel(1), h().panel(2)};
    const QString carrierName = QString::fromStdString(h().window.core().carrierFileName());

    for (QString& url : urls) url = url.arg(qs(scratch().path()));
    auto data = filesData(urls);
    if (urls.isEmpty()) data->setText(QStringLiteral("some dragged text"));
    verifyRefused(drag(*data));
    QCOMPARE(QStringList({h().panel(0), h().panel(1), h().panel(2)}), panels);
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), carrierName);
    QCOMPARE(QString::fromStdString(h().window.core().messageFileName()), QString());
}

void WindowDropTest::droppedBitmapRunsTheCarrierCommand_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withCleanCarrier");  // loaded before
    QTest::newRow("bmp") << "picture.bmp" << false;
    QTest::newRow("BMP in capitals") << "PICTURE.BMP" << false;
    // Over a clean carrier a bitmap is still a carrier, never a message.
    QTest::newRow("bmp over a clean carrier") << "picture.bmp" << true;
}

void WindowDropTest::droppedBitmapRunsTheCarrierCommand() {
    QFETCH(QString, name);
    QFETCH(bool, withCleanCarrier);
    if (withCleanCarrier) h().chooseCarrier(writeBmp("before.bmp"));
    const QString dropped = writeBmp(name, {100, 80, 24});
    h().dialogs.clearLog();

    const DragEnd end = dragFile(dropped);
    QVERIFY(end.entered);
    QVERIFY(end.moved);
    QVERIFY(end.dropped);
    // The command's steps after its dialog, unchanged.
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), dropped);
    QCOMPARE(h().panel(0), QStringLiteral("Carrier: 24054  clean 100 X 80"));
    QCOMPARE(h().panel(2), QStringLiteral("No Message"));
    QVERIFY(h().image("Image1")->isVisibleTo(&h().window));
    QVERIFY(h().button("BitBtnMessage")->isEnabled());
    QCOMPARE(h().window.core().runMode(), velmic::MainWindowCore::kEncryptMode);
    QCOMPARE(h().boxes(), QStringList());
    QCOMPARE(h().dialogs.fileDialogs().size(), 0);

    // The dialog then opens with it, as with a name it returned.
    h().dialogs.cancel();
    h().click("BitBtnCarrier");
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, dropped);
}

// The drop is taken by its name, like a name the dialog returns; the
// command then refuses the file in its own words.
void WindowDropTest::droppedNonBitmapFileIsRefusedAsCarrierByTheCommand() {
    const QString dropped = writeFile("text.bmp", velmic::test::patternBytes(100));
    const DragEnd end = dragFile(dropped);
    QVERIFY(end.dropped);
    QCOMPARE(h().boxes(), QStringList({MainWindowHarness::plainBox("File " + dropped + " is not a BITMAP file!")}));
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), dropped);
    QVERIFY(!h().button("BitBtnRun")->isEnabled());
}

void WindowDropTest::droppedFileRunsTheMessageCommandForACleanCarrier() {
    h().chooseCarrier(writeBmp("carrier.bmp", {64, 64, 24}));
    const QString dropped = writeFile("notes.txt", velmic::test::patternBytes(1000));
    h().dialogs.clearLog();

    const DragEnd end = dragFile(dropped);
    QVERIFY(end.entered);
    QVERIFY(end.dropped);
    QCOMPARE(QString::fromStdString(h().window.core().messageFileName()), dropped);
    QCOMPARE(h().panel(2), QStringLiteral("Message Size: 1000"));
    QCOMPARE(h().dialogs.fileDialogs().size(), 0);
    QCOMPARE(h().boxes(), QStringList());

    // Run hides it, as one the Message dialog returned.
    h().run(path("out.bmp"));
    QCOMPARE(h().boxes().size(), 1);
    QVERIFY(h().boxes().first().contains(QString::fromUtf8("加密完成")));
    h().dialogs.clearLog();
    h().dialogs.cancel();
    h().click("BitBtnMessage");
    QCOMPARE(h().dialogs.fileDialogs().first().initialName, dropped);
}

void WindowDropTest::dropsAreRefusedWhileWorkIsUnderWay_data() {
    QTest::addColumn<QString>("droppedName");
    QTest::newRow("bitmap") << "next.bmp";
    QTest::newRow("message") << "notes.txt";
}

void WindowDropTest::dropsAreRefusedWhileWorkIsUnderWay() {
    QFETCH(QString, droppedName);
    h().chooseCarrier(writeBmp("carrier.bmp", {64, 64, 24}));
    const QString dropped =
        droppedName.endsWith(".bmp") ? writeBmp(droppedName) : writeFile(droppedName, velmic::test::patternBytes(10));
    h().chooseMessage(writeFile("message.bin", velmic::test::patternBytes(100)));
    const auto data = filesData({QUrl::fromLocalFile(dropped).toString()});
    const QPoint over(h().window.width() / 2, h().window.height() / 2);

    // A drag that came in while the window was idle, then a run begins.
    QDragEnterEvent enter(over, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&h().window, &enter);
    QVERIFY(enter.isAccepted());

    Gate gate;
    files().atWrite = [&gate](std::int64_t) { gate.pass(); };
    h().dialogs.choose(path("out.bmp"));
    h().press("BitBtnRun");
    QVERIFY(QTest::qWaitFor([&] { return gate.reached(); }));
    QVERIFY(h().window.working());

    QDragMoveEvent move(over, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&h().window, &move);
    QVERIFY(!move.isAccepted());
    QDropEvent drop(over, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&h().window, &drop);
    QVERIFY(!drop.isAccepted());
    QDragEnterEvent again(over, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&h().window, &again);
    QVERIFY(!again.isAccepted());

    gate.open();
    QVERIFY(h().waitForWork());
    QVERIFY(!gate.timedOut());
    // The run ended as it would have; the drop changed nothing.
    QCOMPARE(h().boxes().size(), 1);
    QVERIFY(h().boxes().first().contains(QString::fromUtf8("加密完成")));
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), path("carrier.bmp"));
    QCOMPARE(QString::fromStdString(h().window.core().messageFileName()), path("message.bin"));
    QCOMPARE(h().panel(2), QStringLiteral("Message Size: 100"));

    // Once the work is over, the same drop is taken.
    QVERIFY(dragFile(dropped).dropped);
}

void WindowDropTest::dropIsACopyNeverAMove_data() {
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<Qt::DropAction>("proposed");
    QTest::addColumn<Qt::DropAction>("taken");  // IgnoreAction: refused
    QTest::newRow("copy") << Qt::DropActions(Qt::CopyAction) << Qt::CopyAction << Qt::CopyAction;
    QTest::newRow("move proposed, copy possible")
        << (Qt::CopyAction | Qt::MoveAction) << Qt::MoveAction << Qt::CopyAction;
    QTest::newRow("link only") << Qt::DropActions(Qt::LinkAction) << Qt::LinkAction << Qt::LinkAction;
    QTest::newRow("move only") << Qt::DropActions(Qt::MoveAction) << Qt::MoveAction << Qt::IgnoreAction;
}

void WindowDropTest::dropIsACopyNeverAMove() {
    QFETCH(Qt::DropActions, actions);
    QFETCH(Qt::DropAction, proposed);
    QFETCH(Qt::DropAction, taken);
    const QString dropped = writeBmp("picture.bmp");
    const DragEnd end = drag(*filesData({QUrl::fromLocalFile(dropped).toString()}), actions, proposed);
    if (taken == Qt::IgnoreAction) return verifyRefused(end);
    QVERIFY(end.dropped);
    QCOMPARE(end.action, taken);
    QCOMPARE(QString::fromStdString(h().window.core().carrierFileName()), dropped);
    QVERIFY(QFile::exists(dropped));
}

QTEST_MAIN(WindowDropTest)
#include "window_drop_test.moc"
