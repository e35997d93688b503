#include "icon_tool.h"
#include "resources/program_icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// velmic.exe's icon file is made from the program's own icon by a plain
// C++ build-time tool; read back by Qt's own icon reader, every image in it
// must be the window's icon, enlarged by whole pixels.
class TestIconIco : public QObject {
    Q_OBJECT

private slots:
    void holdsTheDesignAndLargerSizes();
    void designImageHas16ColoursAndAMask();
    // clang-format off
    void refusesBadDesigns_data();
    // clang-format on
    void refusesBadDesigns();
    // clang-format off
    void refusesBadArguments_data();
    // clang-format on
    void refusesBadArguments();

private:
    static int runTool(const QStringList& arguments) {
        return velmic::test::runIconTool(QStringLiteral(VELMIC_ICON_ICO_TOOL), arguments);
    }

    static QByteArray makeIco(const QTemporaryDir& folder) {
        const QString ico = folder.filePath(QStringLiteral("velmic.ico"));
        if (runTool({QStringLiteral(VELMIC_ICON_XPM), ico}) != 0) return {};
        QFile file(ico);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

void TestIconIco::holdsTheDesignAndLargerSizes() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(!makeIco(folder).isEmpty());

    QImageReader reader(folder.filePath(QStringLiteral("velmic.ico")), "ico");
    const QImage design = velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QList<int> sizes{32, 48, 64, 256};
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        const int size = sizes[i];
        QCOMPARE(image.size(), QSize(size, size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb wanted = design.pixel(x * 32 / size, y * 32 / size);
                const QRgb got = image.pixel(x, y);
                const bool same = qAlpha(wanted) == 0 ? qAlpha(got) == 0 : got == wanted;
                if (!same)
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1, %2 of %3 is not its design pixel").arg(x).arg(y).arg(size)));
            }
        }
    }
}

// The window's own size is the 16-colour image with its transparency mask,
// as the system draws a 4-bit icon on any display.
void TestIconIco::designImageHas16ColoursAndAMask() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray ico = makeIco(folder);
    QVERIFY(ico.size() > 6 + 16 + 40);
    const auto byte = [&](int at) { return static_cast<unsigned char>(ico.at(at)); };
    const auto word = [&](int at) { return byte(at) | byte(at + 1) << 8; };
    const auto dword = [&](int at) { return word(at) | word(at + 2) << 16; };
    QCOMPARE(word(2), 1);  // an icon
    QCOMPARE(byte(6), 32);
    QCOMPARE(byte(6 + 2), 16);  // colours
    QCOMPARE(word(6 + 6), 4);   // bits per pixel
    const int image = dword(6 + 12);
    const int palette = image + 40;
    const int pixels = palette + 16 * 4;
    const int mask = pixels + 32 * 32 / 2;
    QCOMPARE(dword(image + 8), 64);  // picture and mask
    QCOMPARE(word(image + 14), 4);
    QCOMPARE(dword(6 + 8), 40 + 16 * 4 + 32 * 32 / 2 + 32 * 4);
    // The design's top rows are transparent: their mask bits are set, their
    // colour indexes are 0. The mask is stored from the bottom row up.
    QCOMPARE(byte(mask + 31 * 4), 0xFF);
    QCOMPARE(byte(pixels + 31 * 16), 0);
    // Row 3 from the top starts transparent, then black (index 0), opaque.
    QCOMPARE(byte(mask + 28 * 4), 0x80);
}

void TestIconIco::refusesBadDesigns_data() {
    QTest::addColumn<QByteArray>("xpm");

    const QByteArray head = "static const char* x[] = {\n";
    QTest::newRow("not square") << head + "\"2 1 1 1\", \"b c #0000FF\", \"bb\"};";
    QTest::newRow("colour outside the 16") << head + "\"1 1 1 1\", \"b c #123456\", \"b\"};";
    QTest::newRow("named colour") << head + "\"1 1 1 1\", \"b c blue\", \"b\"};";
    QTest::newRow("undefined pixel") << head + "\"1 1 1 1\", \"b c #0000FF\", \"r\"};";
    QTest::newRow("short row") << head + "\"2 2 1 1\", \"b c #0000FF\", \"bb\", \"b\"};";
    QTest::newRow("missing rows") << head + "\"2 2 1 1\", \"b c #0000FF\", \"bb\"};";
    QTest::newRow("two characters per pixel") << head + "\"1 1 1 2\", \"bb c #0000FF\", \"bb\"};";
    QTest::newRow("no values") << head + "};";
    QTest::newRow("larger than an icon") << head + "\"257 1 1 1\"};";
}

void TestIconIco::refusesBadDesigns() {
    QFETCH(QByteArray, xpm);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString design = folder.filePath(QStringLiteral("design.xpm"));
    QFile file(design);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xpm);
    file.close();
    const QString ico = folder.filePath(QStringLiteral("out.ico"));

    QCOMPARE(runTool({design, ico}), 1);
    QVERIFY(!QFile::exists(ico));
}

void TestIconIco::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("no output") << QStringList{VELMIC_ICON_XPM} << 2;
    QTest::newRow("too many arguments") << QStringList{VELMIC_ICON_XPM, "out.ico", "64"} << 2;
    QTest::newRow("missing design") << QStringList{"no-such-icon.xpm", "out.ico"} << 1;
    QTest::newRow("unwritable output") << QStringList{VELMIC_ICON_XPM, "/no-such-folder/velmic.ico"} << 1;
}

void TestIconIco::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    velmic::test::checkRefusal(QStringLiteral(VELMIC_ICON_ICO_TOOL), arguments, exitCode, QStringLiteral("out.ico"));
}

QTEST_MAIN(TestIconIco)
#include "test_icon_ico.moc"
