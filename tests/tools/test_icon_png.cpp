/*
 * Runs the PNG tool as a process of its own and compares the pictures it writes with what
 * programIconPixmap() draws. Qt Test calls each _data slot first, and its rows then drive the slot
 * of the same name. One test reads pictures already made by the build instead of running the tool;
 * the refusal rows check exit codes and that no output is left.
 */
#include "icon_tool.h"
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
    void enlargesPixelForPixel_data();
    // clang-format on
    void enlargesPixelForPixel();
    // clang-format off
    void buildsEveryInstalledSize_data();
    // clang-format on
    void buildsEveryInstalledSize();
    // clang-format off
    void refusesBadArguments_data();
    // clang-format on
    void refusesBadArguments();

private:
    static QImage design() { return velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Every pixel is the design's pixel that it lies on, nothing blended.
    static void compareWithDesign(const QImage& written, int size) {
        // A failed check returns from this helper only, not from the test that called it, so
        // callers make this their last step.
        QCOMPARE(written.size(), QSize(size, size));
        const QImage pixels = written.convertToFormat(QImage::Format_ARGB32);
        const QImage original = design();
        const int side = original.width();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Integer division picks the design pixel. With a side of 32 and size 48, columns
                // 0 to 5 read design columns 0, 0, 1, 2, 2, 3.
                if (pixels.pixel(x, y) != original.pixel(x * side / size, y * side / size))
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1, %2 of %3 is not its design pixel").arg(x).arg(y).arg(size)));
            }
        }
    }

    static int runTool(const QStringList& arguments) {
        return velmic::test::runIconTool(QStringLiteral(VELMIC_ICON_PNG_TOOL), arguments);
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
    // Both sides are brought to one format, so that a different storage format alone cannot make
    // them unequal.
    QCOMPARE(written.convertToFormat(QImage::Format_ARGB32),
             velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestIconPng::enlargesPixelForPixel_data() {
    QTest::addColumn<int>("size");
    // 48 is the one size here that is no multiple of 32: its design pixels come out one or two
    // pixels wide in turn.
    for (const int size : {32, 48, 64, 96, 128, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestIconPng::enlargesPixelForPixel() {
    QFETCH(int, size);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString png = folder.filePath(QStringLiteral("velmic.png"));

    QCOMPARE(runTool({QStringLiteral(VELMIC_ICON_XPM), png, QString::number(size)}), 0);

    compareWithDesign(QImage(png, "PNG"), size);
}

// The files the build made for installing, one for each size docks ask for.
void TestIconPng::buildsEveryInstalledSize_data() {
    QTest::addColumn<int>("size");
    for (const int size : {32, 48, 64, 128, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestIconPng::buildsEveryInstalledSize() {
    QFETCH(int, size);
    // The single arg() fills both places, so 48 gives "/48x48/velmic.png". The icons must have
    // been built before this test runs.
    const QString png = QStringLiteral(VELMIC_GENERATED_ICONS "/%1x%1/velmic.png").arg(size);
    QVERIFY2(QFile::exists(png), qPrintable(png));

    compareWithDesign(QImage(png, "PNG"), size);
}

void TestIconPng::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("no output") << QStringList{VELMIC_ICON_XPM} << 2;
    QTest::newRow("missing icon") << QStringList{"no-such-icon.xpm", "out.png"} << 1;
    QTest::newRow("unwritable output") << QStringList{VELMIC_ICON_XPM, "/no-such-folder/velmic.png"} << 1;
    // A size the tool will not take ends with 2, like a wrong number of arguments; 1 is for files
    // it cannot read or write.
    QTest::newRow("size smaller than the design") << QStringList{VELMIC_ICON_XPM, "out.png", "16"} << 2;
    QTest::newRow("size zero") << QStringList{VELMIC_ICON_XPM, "out.png", "0"} << 2;
    QTest::newRow("size not a number") << QStringList{VELMIC_ICON_XPM, "out.png", "64px"} << 2;
    QTest::newRow("too many arguments") << QStringList{VELMIC_ICON_XPM, "out.png", "64", "128"} << 2;
}

void TestIconPng::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    // The tool runs in a fresh empty folder, so the relative "out.png" would land there and
    // "no-such-icon.xpm" is sure to be missing.
    velmic::test::checkRefusal(QStringLiteral(VELMIC_ICON_PNG_TOOL), arguments, exitCode, QStringLiteral("out.png"));
}

QTEST_MAIN(TestIconPng)
#include "test_icon_png.moc"
