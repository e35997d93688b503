// The scalable icon: the SVG the build draws from the program icon's design
// must give back the design pixel for pixel, each pixel a square of its own
// colour drawn without anti-aliasing, and nothing where the design is
// transparent.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "icon_tool.h"
#include "resources/program_icon.h"

// Paints the SVG's rectangles back into an image and compares it with the program icon's own
// pixmap. One test has the tool write the SVG into a temporary folder first, another reads the one
// already lying under VELMIC_GENERATED_ICONS. An SVG that strays from the expected form yields a
// null image, so it fails the same comparison. The refusal test takes its bad command lines and
// their exit codes from a data table.
class TestIconSvg : public QObject {
    Q_OBJECT

private slots:
    void drawsTheDesignPixelForPixel();
    void buildsTheInstalledIcon();
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    // Converted to ARGB32, the format painted() builds, so that the two images can compare equal.
    static QImage design() { return velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

    // The picture the SVG's rectangles paint on a transparent square of the
    // size its view box gives.
    static QImage painted(const QByteArray& svg) {
        const QString text = QString::fromUtf8(svg);
        const auto box = QRegularExpression(QStringLiteral("viewBox=\"0 0 (\\d+) (\\d+)\"")).match(text);
        if (!box.hasMatch() || !text.contains(QStringLiteral("shape-rendering=\"crispEdges\""))) return {};
        QImage image(box.captured(1).toInt(), box.captured(2).toInt(), QImage::Format_ARGB32);
        image.fill(0);
        // The attributes must come in just this order with lower-case hex digits. A rectangle
        // written otherwise is not matched and leaves its pixels transparent.
        const QRegularExpression rect(QStringLiteral(
            "<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"(\\d+)\" fill=\"#([0-9a-f]{6})\"/>"));
        for (auto match = rect.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            // The alpha byte is forced to opaque, so "ff0000" becomes 0xFFFF0000 and even black is
            // not 0. The check for a pixel drawn twice relies on that.
            const QRgb colour = 0xFF000000u | found.captured(5).toUInt(nullptr, 16);
            for (int y = 0; y < found.captured(4).toInt(); ++y) {
                for (int x = 0; x < found.captured(3).toInt(); ++x) {
                    const int px = found.captured(1).toInt() + x;
                    const int py = found.captured(2).toInt() + y;
                    if (!image.valid(px, py) || image.pixel(px, py) != 0) return {};  // outside, or drawn twice
                    image.setPixel(px, py, colour);
                }
            }
        }
        return image;
    }

    static QByteArray readFile(const QString& name) {
        QFile file(name);
        // A file that cannot be opened gives empty bytes, in which painted() finds no view box.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static int runTool(const QStringList& arguments) {
        return velmic::test::runIconTool(QStringLiteral(VELMIC_ICON_SVG_TOOL), arguments);
    }
};

void TestIconSvg::drawsTheDesignPixelForPixel() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString svg = folder.filePath(QStringLiteral("velmic.svg"));

    QCOMPARE(runTool({QStringLiteral(VELMIC_ICON_XPM), svg}), 0);

    QCOMPARE(painted(readFile(svg)), design());
}

void TestIconSvg::buildsTheInstalledIcon() {
    const QString svg = QStringLiteral(VELMIC_GENERATED_ICONS "/scalable/velmic.svg");
    QVERIFY2(QFile::exists(svg), qPrintable(svg));
    QCOMPARE(painted(readFile(svg)), design());
}

void TestIconSvg::refusesBadArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    // Too few arguments end in 2, while a file that cannot be read or written ends in 1.
    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("no output") << QStringList{VELMIC_ICON_XPM} << 2;
    QTest::newRow("missing icon") << QStringList{"no-such-icon.xpm", "out.svg"} << 1;
    QTest::newRow("unwritable output") << QStringList{VELMIC_ICON_XPM, "/no-such-folder/velmic.svg"} << 1;
}

void TestIconSvg::refusesBadArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    velmic::test::checkRefusal(QStringLiteral(VELMIC_ICON_SVG_TOOL), arguments, exitCode, QStringLiteral("out.svg"));
}

QTEST_MAIN(TestIconSvg)
#include "test_icon_svg.moc"
