/*
 * Runs the icon converter as a separate process and judges it by its exit code and the file it
 * leaves. One test reads the PNG back and compares it with the pixmap compiled into the program;
 * the other feeds a table of bad argument lists through the same helper.
 */
#include "resources/program_icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The PNG installed for desktops is made from the program's own icon by a
// build-time tool; the desktop must show exactly the window's icon.
class TestIconPng : public QObject {
    Q_OBJECT

private slots:
    void convertsTheProgramIcon();
    // clang-format off
    void refusesBadArguments_data();
    // clang-format on
    void refusesBadArguments();

private:
    // Returns -1 when the tool cannot start, times out or crashes, so such a run matches none of
    // the expected codes 0, 1 and 2.
    static int runTool(const QStringList& arguments) {
        QProcess tool;
        tool.start(QStringLiteral(VELMIC_ICON_PNG_TOOL), arguments);
        if (!tool.waitForFinished()) return -1;
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }
};

void TestIconPng::convertsTheProgramIcon() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("velmic.png"));

    QCOMPARE(runTool({QStringLiteral(VELMIC_ICON_XPM), png}), 0);

    const QImage written(png, "PNG");
    QCOMPARE(written.size(), QSize(32, 32));
    QVERIFY(written.hasAlphaChannel());
    // QImage equality also compares formats, so both sides are converted to one format first.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
             velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestIconPng::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    // A wrong argument count exits with 2, a file that cannot be read or written with 1.
    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("no output") << QStringList{VELMIC_ICON_XPM} << 2;
    QTest::newRow("missing icon") << QStringList{"no-such-icon.xpm", "out.png"} << 1;
    QTest::newRow("unwritable output") << QStringList{VELMIC_ICON_XPM, "/no-such-folder/velmic.png"} << 1;
}

void TestIconPng::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The relative names in the table resolve here, in an empty folder.
    QVERIFY(QDir::setCurrent(folder.path()));

    QCOMPARE(runTool(arguments), exitCode);
    QVERIFY(!QFile::exists(QStringLiteral("out.png")));
}

QTEST_MAIN(TestIconPng)
#include "test_icon_png.moc"
