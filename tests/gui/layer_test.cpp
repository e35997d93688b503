// The layer between the window and Qt: application title, error-box text,
// remembering file dialogs, the picture loader and preview sizing.
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFontDatabase>
#include <QImageWriter>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <limits>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/gui_error.h"
#include "app/message_boxes.h"
#include "app/picture_loader.h"
#include "app/preview_sizing.h"
#include "app/qt_dialogs.h"
#include "app/size_texts.h"
#include "bitmap_builder.h"
#include "bmp_fixture.h"
#include "qt_bytes.h"
#include "resources/program_icon.h"
#include "scripted_dialogs.h"
#include "velmic/system_file_system.h"
#include "windows/fonts.h"

using velmic::PreviewSize;
using velmic::test::asQByteArray;
using velmic::test::Bytes;

Q_DECLARE_METATYPE(std::optional<PreviewSize>)

namespace {

Bytes imageBytes(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return {};
    return Bytes(data.begin(), data.end());
}

QImage sampleImage() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    return image;
}

// The message a GuiError carried, or an empty text when none was raised.
QString loadError(const QString& name) {
    try {
        velmic::SystemFileSystem files;
        velmic::loadPicture(name, files, QSize(257, 257));
    } catch (const velmic::GuiError& error) {
        return error.message();
    }
    return {};
}

// The ratio as the extended-precision unit stores it: the quotient formed in
// an 80-bit long double (rounded to 64 bits), then stored as a double
// (rounded again, to 53).
double referenceRatio(std::int64_t numerator, std::int64_t denominator) {
    const long double quotient = static_cast<long double>(numerator) / static_cast<long double>(denominator);
    return static_cast<double>(quotient);
}

// The table of the preview size, written out for the reference with the
// ratios and products formed in an 80-bit long double.
PreviewSize referenceSize(std::int64_t width, std::int64_t height, int box) {
    const double rw = referenceRatio(box, width);
    const double rh = referenceRatio(box, height);
    const auto times = [](std::int64_t factor, double ratio) {
        return static_cast<int>(static_cast<long double>(factor) * static_cast<long double>(ratio));
    };
    if (rh >= 1 && rw >= 1) return {box, box, false};
    if (rh >= 1 && rw < 1) return {box, times(height, rw), true};
    if (rh < 1 && rw >= 1) return {times(width, rh), box, true};
    if (rh >= rw) return {box, times(height, rw), true};
    return {times(width, rh), box, true};
}

}  // namespace

class LayerTest : public QObject {
    Q_OBJECT

private slots:
    // clang-format off
    void applicationTitle_data();
    // clang-format on
    void applicationTitle();
    // clang-format off
    void fullStop_data();
    // clang-format on
    void fullStop();
    void boxesCarryKindAndCaption();
    // clang-format off
    void boxesAndDialogsAreCentredWithTheProgramIcon_data();
    // clang-format on
    void boxesAndDialogsAreCentredWithTheProgramIcon();
    void fileDialogRemembersLastChosenName();
    void fileDialogProposesUntilANameIsChosen();
    // clang-format off
    void sizeTexts_data();
    // clang-format on
    void sizeTexts();
    void dialogSetups();
    void programIcon();
    // clang-format off
    void designFacesFallBackToInstalledOnes_data();
    // clang-format on
    void designFacesFallBackToInstalledOnes();
    // clang-format off
    void designFontsFallBackLikeFontsNamingTheFace_data();
    // clang-format on
    void designFontsFallBackLikeFontsNamingTheFace();
    // clang-format off
    void loadPicture_data();
    // clang-format on
    void loadPicture();
    // clang-format off
    void previewSize_data();
    // clang-format on
    void previewSize();
    void previewSizeAgainstExtendedReference();
    void extendedProductRoundsToEvenAt64Bits();
    // clang-format off
    void extendedRatioRoundsTwice_data();
    // clang-format on
    void extendedRatioRoundsTwice();
    void extendedRatioAgainstLongDouble();

private:
    velmic::test::ScratchDir m_scratch;
};

void LayerTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/usr/bin/velmic"
                                << "velmic";
    QTest::newRow("upper case program") << "C:\\Program Files\\VELMIC.EXE"
                                        << "Velmic";
    QTest::newRow("cut at the first dot") << "/opt/My.Tool.exe"
                                          << "My";
    QTest::newRow("dots in the folder only") << "/a.b/c.d/Prog"
                                             << "Prog";
    QTest::newRow("first letter kept as it is") << "/x/vELMIC"
                                                << "velmic";
    QTest::newRow("mixed separators") << "D:/tools\\Mixed.Case"
                                      << "Mixed";
    QTest::newRow("name begins with a dot") << "/home/u/.hidden"
                                            << "";
}

void LayerTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(velmic::applicationTitle(path), title);
}

void LayerTest::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point division by zero"
                            << "Floating point division by zero.";
    QTest::newRow("digit") << "Code 42"
                           << "Code 42.";
    QTest::newRow("question mark") << "Really?"
                                   << "Really?.";
    QTest::newRow("colon sorts after the dot") << "Note:"
                                               << "Note:.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing bracket") << "Unknown picture file extension (.dat)"
                                     << "Unknown picture file extension (.dat)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("double quote") << "Cannot open file \"x\""
                                  << "Cannot open file \"x\"";
    QTest::newRow("single quote") << "it'"
                                  << "it'";
    QTest::newRow("space") << "trailing "
                           << "trailing ";
    QTest::newRow("full stop already") << "Done."
                                       << "Done.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("chinese") << QString::fromUtf8("完成") << QString::fromUtf8("完成.");
}

void LayerTest::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(velmic::withFullStop(message), shown);
}

void LayerTest::boxesCarryKindAndCaption() {
    const auto plain = velmic::plainMessageBox("Velmic", "Carrier file is NOT Ready");
    QCOMPARE(plain.kind, velmic::MessageBoxSetup::Kind::Plain);
    QCOMPARE(plain.caption, QString("Velmic"));
    // A plain box shows its text as it is, whatever its last character.
    QCOMPARE(plain.text, QString("Carrier file is NOT Ready"));

    const auto error = velmic::errorBox("Velmic", "Bitmap image is not valid");
    QCOMPARE(error.kind, velmic::MessageBoxSetup::Kind::Error);
    QCOMPARE(error.caption, QString("Velmic"));
    QCOMPARE(error.text, QString("Bitmap image is not valid."));
}

void LayerTest::boxesAndDialogsAreCentredWithTheProgramIcon_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("maximisable");
    QTest::newRow("message box") << "message" << false;
    QTest::newRow("error box") << "error" << false;
    QTest::newRow("open dialog") << "open" << true;
    QTest::newRow("save dialog") << "save" << true;
}

void LayerTest::boxesAndDialogsAreCentredWithTheProgramIcon() {
    QFETCH(QString, what);
    QFETCH(bool, maximisable);
    QRect frame;
    QRect screen;
    QImage icon;
    Qt::WindowFlags flags;
    // Measures the window the real layer shows, then closes it.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(window);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            frame = dialog->frameGeometry();
            screen = dialog->screen()->geometry();
            icon = dialog->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            flags = dialog->windowFlags();
            dialog->reject();
        }
    });
    // No application icon to fall back on: each window must carry its own.
    QApplication::setWindowIcon(QIcon());
    velmic::QtDialogs dialogs;
    if (what == "message") dialogs.showBox(velmic::plainMessageBox("velmic", "A message that is a line long."));
    if (what == "error") dialogs.showBox(velmic::errorBox("velmic", "Bitmap image is not valid"));
    if (what == "open") dialogs.runFileDialog(velmic::openPictureDialogSetup(), {});
    if (what == "save") dialogs.runFileDialog(velmic::saveDialogSetup(), {});
    QVERIFY(frame.isValid());
    QVERIFY2((frame.center() - screen.center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("frame centre %1,%2").arg(frame.center().x()).arg(frame.center().y())));
    QCOMPARE(icon, velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
    if (!maximisable) {
        // Without the customising hint the window manager picks its own buttons.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    }
}

void LayerTest::fileDialogRemembersLastChosenName() {
    velmic::test::ScriptedDialogs dialogs;
    velmic::FileDialog dialog(velmic::openDialogSetup());
    dialogs.choose("/tmp/first.txt");
    dialogs.cancel();
    dialogs.choose("/tmp/second.txt");
    QCOMPARE(dialog.run(dialogs), std::optional<QString>("/tmp/first.txt"));
    QCOMPARE(dialog.run(dialogs), std::optional<QString>());
    QCOMPARE(dialog.run(dialogs), std::optional<QString>("/tmp/second.txt"));
    dialog.run(dialogs);

    const auto& runs = dialogs.fileDialogs();
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs[0].initialName, QString());
    QCOMPARE(runs[1].initialName, QString("/tmp/first.txt"));
    // A cancelled dialog opens with the name it had before.
    QCOMPARE(runs[2].initialName, QString("/tmp/first.txt"));
    QCOMPARE(runs[3].initialName, QString("/tmp/second.txt"));
}

void LayerTest::fileDialogProposesUntilANameIsChosen() {
    velmic::test::ScriptedDialogs dialogs;
    velmic::FileDialog dialog(velmic::saveDialogSetup());
    dialogs.cancel();
    dialogs.choose("/tmp/chosen.pdf");
    dialog.run(dialogs, "/tmp/proposed.pdf");
    dialog.run(dialogs, "/tmp/proposed.pdf");
    dialog.run(dialogs, "/tmp/proposed.pdf");
    // A name taken another way counts as chosen in the dialog.
    dialog.take("/tmp/dropped.pdf");
    dialog.run(dialogs, "/tmp/proposed.pdf");

    QCOMPARE(dialogs.unanswered(), 2);
    const auto& runs = dialogs.fileDialogs();
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs[0].initialName, QString("/tmp/proposed.pdf"));
    QCOMPARE(runs[1].initialName, QString("/tmp/proposed.pdf"));
    QCOMPARE(runs[2].initialName, QString("/tmp/chosen.pdf"));
    QCOMPARE(runs[3].initialName, QString("/tmp/dropped.pdf"));
}

void LayerTest::sizeTexts_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("size");
    QTest::newRow("none") << qint64{0} << "0 bytes"
                          << "0 bytes";
    QTest::newRow("one") << qint64{1} << "1 byte"
                         << "1 byte";
    QTest::newRow("below 1 KiB") << qint64{1023} << "1,023 bytes"
                                 << "1,023 bytes";
    QTest::newRow("1 KiB") << qint64{1024} << "1,024 bytes"
                           << "1.00 KiB";
    QTest::newRow("two decimals below 10") << qint64{2000} << "2,000 bytes"
                                           << "1.95 KiB";
    QTest::newRow("one decimal below 100") << qint64{29'491} << "29,491 bytes"
                                           << "28.8 KiB";
    QTest::newRow("whole from 100") << qint64{294'861} << "294,861 bytes"
                                    << "288 KiB";
    QTest::newRow("rounds up to the next whole") << qint64{1'048'063} << "1,048,063 bytes"
                                                 << "1,023 KiB";
    QTest::newRow("MiB") << qint64{3'019'899} << "3,019,899 bytes"
                         << "2.88 MiB";
    QTest::newRow("largest message") << qint64{0x7FFFFFFF} << "2,147,483,647 bytes"
                                     << "2.00 GiB";
    QTest::newRow("TiB") << qint64{5} * (qint64{1} << 40) << "5,497,558,138,880 bytes"
                         << "5.00 TiB";
    QTest::newRow("beyond TiB stays in TiB") << qint64{2048} * (qint64{1} << 40) << "2,251,799,813,685,248 bytes"
                                             << "2,048 TiB";
}

void LayerTest::sizeTexts() {
    QFETCH(qint64, bytes);
    QFETCH(QString, count);
    QFETCH(QString, size);
    // The window's words are English whatever the system's language.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString countText = velmic::byteCountText(bytes);
    const QString sizeText = velmic::dataSizeText(bytes);
    QLocale::setDefault(before);
    QCOMPARE(countText, count);
    QCOMPARE(sizeText, size);
}

void LayerTest::dialogSetups() {
    using Purpose = velmic::FileDialogSetup::Purpose;
    const QString pictures =
        "All (*.bmp *.ico *.emf *.wmf);;Bitmaps (*.bmp);;Icons (*.ico);;"
        "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)";
    const struct {
        velmic::FileDialogSetup setup;
        Purpose purpose;
        QString title;
        QString filter;
        QString suffix;
    } rows[] = {
        {velmic::openPictureDialogSetup(), Purpose::Open, "Please select a BMP file", pictures, ""},
        {velmic::openDialogSetup(), Purpose::Open, "Please select a file which you want to encrypt", "", ""},
        {velmic::savePictureDialogSetup(), Purpose::Save, "Please save the encrypted BMP file", pictures, "bmp"},
        {velmic::saveDialogSetup(), Purpose::Save, "Please save the decrypted file", "", ""},
    };
    for (const auto& row : rows) {
        QCOMPARE(row.setup.purpose, row.purpose);
        QCOMPARE(row.setup.title, row.title);
        QCOMPARE(row.setup.filter, row.filter);
        QCOMPARE(row.setup.defaultSuffix, row.suffix);
    }
}

void LayerTest::programIcon() {
    const QImage icon = velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    const QList<QRgb> standard = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                  0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                  0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 || standard.contains(pixel), "a colour outside the 16 standard ones");
            used.insert(qAlpha(pixel) == 0 ? 0u : pixel);
        }
    }
    QVERIFY(used.contains(0u));
    QVERIFY(used.contains(0xFF0000FF));
    QVERIFY(used.contains(0xFFFF0000));

    // The window's icon holds the design enlarged pixel for pixel as well.
    const QIcon windowIcon = velmic::programIcon();
    QCOMPARE(windowIcon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
    for (const int size : {64, 128, 256}) {
        const QImage large = windowIcon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(large.size(), QSize(size, size));
        const int factor = size / 32;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (large.pixel(x, y) != icon.pixel(x / factor, y / factor))
                    QFAIL(qPrintable(QStringLiteral("%1 px icon differs at %2,%3").arg(size).arg(x).arg(y)));
            }
        }
    }
}

void LayerTest::designFacesFallBackToInstalledOnes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("hint");
    QTest::addColumn<QString>("sameWidths");  // a face with the same letter widths, or empty
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << int(QFont::SansSerif) << QString();
    QTest::newRow("Times New Roman") << "Times New Roman" << int(QFont::Serif) << "Liberation Serif";
}

void LayerTest::designFacesFallBackToInstalledOnes() {
    QFETCH(QString, family);
    QFETCH(int, hint);
    QFETCH(QString, sameWidths);
    if (QFontDatabase::hasFamily(family)) QSKIP("the design face is installed here");
    velmic::installFontFallbacks();
    const QStringList substitutes = QFont::substitutes(family);
    QVERIFY(!substitutes.isEmpty());
    QVERIFY(QFontDatabase::hasFamily(substitutes.first()));
    if (!sameWidths.isEmpty() && QFontDatabase::hasFamily(sameWidths)) {
        QCOMPARE(substitutes.first().toLower(), sameWidths.toLower());
    }
    QFont platform;
    platform.setStyleHint(QFont::StyleHint(hint));
    QCOMPARE(substitutes.last().toLower(), platform.defaultFamily().toLower());
}

void LayerTest::designFontsFallBackLikeFontsNamingTheFace_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<bool>("bold");
    QTest::newRow("form font") << velmic::formFont() << "MS Sans Serif" << int(QFont::SansSerif) << 11 << false;
    QTest::newRow("label font") << velmic::labelFont(16) << "Times New Roman" << int(QFont::Serif) << 16 << true;
}

void LayerTest::designFontsFallBackLikeFontsNamingTheFace() {
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, hint);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    QCOMPARE(font.family(), family);
    QCOMPARE(int(font.styleHint()), hint);
    QCOMPARE(font.pixelSize(), pixelHeight);
    QCOMPARE(font.bold(), bold);

    velmic::installFontFallbacks();
    QFont named(family);
    named.setPixelSize(pixelHeight);
    named.setBold(bold);
    QCOMPARE(QFontInfo(font).family(), QFontInfo(named).family());
    if (!QFontDatabase::hasFamily(family)) {
        QCOMPARE(QFontInfo(font).family().toLower(), QFont::substitutes(family).first().toLower());
    }
}

void LayerTest::loadPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");  // empty: the picture loads

    const QImage image = sampleImage();
    const Bytes bmp = imageBytes(image, "bmp");
    const Bytes ico = imageBytes(image, "ico");
    const Bytes png = imageBytes(image, "png");

    QTest::newRow("bitmap") << "a.bmp" << asQByteArray(bmp) << "";
    QTest::newRow("extension in capitals") << "b.BMP" << asQByteArray(bmp) << "";
    QTest::newRow("icon") << "c.ico" << asQByteArray(ico) << "";
    QTest::newRow("top-down bitmap") << "d.bmp" << asQByteArray(velmic::test::makeBmp({7, 5, 24, true, 0, 3})) << "";
    QTest::newRow("bitmap 0 pixels wide")
        << "empty.bmp" << asQByteArray(velmic::test::makeBmp({0, 4, 24, false, 0, 1})) << "";
    QTest::newRow("unknown extension") << "e.dat" << asQByteArray(bmp) << "Unknown picture file extension (.dat)";
    QTest::newRow("extension case kept in the message")
        << "f.Png" << asQByteArray(png) << "Unknown picture file extension (.Png)";
    QTest::newRow("no extension") << "g" << asQByteArray(bmp) << "Unknown picture file extension (.)";
    // The name decides the reader: content in another format is not sniffed.
    QTest::newRow("PNG data named bmp") << "h.bmp" << asQByteArray(png) << "Bitmap image is not valid";
    QTest::newRow("bitmap data named ico") << "i.ico" << asQByteArray(bmp) << "Icon image is not valid";
    QTest::newRow("truncated bitmap") << "j.bmp" << asQByteArray(bmp).left(30) << "Bitmap image is not valid";
    QTest::newRow("bitmap data named emf") << "k.emf" << asQByteArray(bmp) << "Metafile is not valid";
    QTest::newRow("bitmap data named wmf") << "l.WMF" << asQByteArray(bmp) << "Metafile is not valid";
    // A bitmap may hold a whole PNG or JPEG picture, which their own readers read.
    const auto embedding = [&image](std::uint32_t compression, const Bytes& picture) {
        velmic::test::BitmapLayout layout;
        layout.headerSize = 124;
        layout.width = image.width();
        layout.height = image.height();
        layout.bitsPerPixel = 0;
        layout.compression = compression;
        layout.pixels = picture;
        return velmic::test::buildBitmap(layout);
    };
    QTest::newRow("PNG inside a bitmap") << "m.bmp" << asQByteArray(embedding(5, png)) << "";
    QTest::newRow("broken JPEG inside a bitmap")
        << "n.bmp" << asQByteArray(embedding(4, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 1})) << "Bitmap image is not valid";
}

void LayerTest::loadPicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const QString path = QString::fromStdString(m_scratch.file(name.toStdString()));
    velmic::test::writeFileBytes(path.toStdString(), Bytes(content.begin(), content.end()));

    QCOMPARE(loadError(path), error);
    if (!error.isEmpty()) return;
    velmic::SystemFileSystem files;
    const QImage picture = velmic::loadPicture(path, files, QSize(257, 257));
    QCOMPARE(picture.isNull(), name.startsWith("empty"));
    if (QStringList{"a.bmp", "b.BMP", "c.ico", "m.bmp"}.contains(name))
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), sampleImage());
}

void LayerTest::previewSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<std::optional<PreviewSize>>("size");
    const auto size = [](int w, int h, bool stretch) { return std::optional<PreviewSize>(PreviewSize{w, h, stretch}); };
    QTest::newRow("fits") << 100 << 80 << size(257, 257, false);
    QTest::newRow("exactly the box") << 257 << 257 << size(257, 257, false);
    QTest::newRow("too wide") << 512 << 256 << size(257, 128, true);
    QTest::newRow("too tall") << 300 << 600 << size(128, 257, true);
    QTest::newRow("extended precision rounds up to a whole number") << 258 << 258 << size(257, 256, true);
    // The ratio rounded twice (to 64 bits, then to a double) lies one unit
    // above the quotient rounded once, and the product reaches 257...
    QTest::newRow("ratio rounded twice lands above") << 14959 << 14959 << size(257, 257, true);
    QTest::newRow("ratio rounded twice lands above, doubled") << 29918 << 29918 << size(257, 257, true);
    // ...or one unit below it, and the product falls short of 257.
    QTest::newRow("ratio rounded twice lands below") << 21823 << 21823 << size(257, 256, true);
    QTest::newRow("wider than tall, both too big") << 1000 << 500 << size(257, 128, true);
    QTest::newRow("taller than wide, both too big") << 500 << 1000 << size(128, 257, true);
    QTest::newRow("one pixel too wide") << 258 << 1 << size(257, 0, true);
    QTest::newRow("one pixel too tall") << 1 << 258 << size(0, 257, true);
    QTest::newRow("top-down sized by its absolute height") << 512 << -256 << size(257, 128, true);
    QTest::newRow("negative width") << -300 << 600 << size(128, 257, true);
    QTest::newRow("largest negative height") << 1 << std::numeric_limits<std::int32_t>::min() << size(0, 257, true);
    QTest::newRow("zero width") << 0 << 10 << std::optional<PreviewSize>();
    QTest::newRow("zero height") << 10 << 0 << std::optional<PreviewSize>();
}

void LayerTest::previewSize() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(std::optional<PreviewSize>, size);
    const auto actual = velmic::sizePreview(width, height, 257, 257);
    QCOMPARE(actual.has_value(), size.has_value());
    if (!size) return;
    QCOMPARE(actual->width, size->width);
    QCOMPARE(actual->height, size->height);
    QCOMPARE(actual->stretch, size->stretch);
}

void LayerTest::previewSizeAgainstExtendedReference() {
    if (std::numeric_limits<long double>::digits != 64) QSKIP("the reference needs an 80-bit long double");
    const int boxes[] = {257, 100, 1000};
    for (const int box : boxes) {
        for (std::int64_t width = 1; width <= 1400; ++width) {
            for (std::int64_t height = 1; height <= 1400; height += (height < 300 ? 1 : 7)) {
                const auto actual =
                    velmic::sizePreview(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), box, box);
                const PreviewSize expected = referenceSize(width, height, box);
                if (!actual || !(*actual == expected)) {
                    QFAIL(qPrintable(QString("box %1, bitmap %2 x %3: got %4 x %5, want %6 x %7")
                                         .arg(box)
                                         .arg(width)
                                         .arg(height)
                                         .arg(actual ? actual->width : -1)
                                         .arg(actual ? actual->height : -1)
                                         .arg(expected.width)
                                         .arg(expected.height)));
                }
            }
        }
    }
}

void LayerTest::extendedProductRoundsToEvenAt64Bits() {
    // 258 x (257 / 258): the double ratio lies just below 257/258. A 64-bit
    // mantissa keeps the product's shortfall (256.99...), which a double
    // would round away to 257.
    QCOMPARE(velmic::truncatedExtendedProduct(258, 257.0 / 258.0), std::uint64_t{256});
    QCOMPARE(velmic::truncatedExtendedProduct(512, 257.0 / 512.0), std::uint64_t{257});
    QCOMPARE(velmic::truncatedExtendedProduct(0, 0.5), std::uint64_t{0});
    QCOMPARE(velmic::truncatedExtendedProduct(7, 0.0), std::uint64_t{0});
    if (std::numeric_limits<long double>::digits != 64) return;
    // Large factors leave the product far beyond 64 bits before rounding.
    const std::uint64_t factors[] = {3, 255, 65537, 2147483647, 2147483648u, 4294967295u};
    const double ratios[] = {1.0 / 3.0, 0.1, 257.0 / 2147483647.0, 0.999999999999, 1e-9, 123.456};
    for (const auto factor : factors) {
        for (const double ratio : ratios) {
            const auto expected = static_cast<std::uint64_t>(static_cast<long double>(factor) * ratio);
            QCOMPARE(velmic::truncatedExtendedProduct(factor, ratio), expected);
        }
    }
}

void LayerTest::extendedRatioRoundsTwice_data() {
    QTest::addColumn<int>("numerator");
    QTest::addColumn<uint>("denominator");
    QTest::addColumn<double>("ratio");
    // Worked out with exact fractions: the quotient rounded to 64 bits, then
    // to 53. The quotient rounded once gives ...247p-6, ...247p-7, ...7a5p-7.
    QTest::newRow("257 / 14959, one unit above") << 257 << 14959u << 0x1.197b5eeda3248p-6;
    QTest::newRow("257 / 29918, one unit above") << 257 << 29918u << 0x1.197b5eeda3248p-7;
    QTest::newRow("257 / 21823, one unit below") << 257 << 21823u << 0x1.81e4feeeb87a4p-7;
    QTest::newRow("257 / 258, as rounded once") << 257 << 258u << 0x1.fe03f80fe03f8p-1;
    QTest::newRow("exact quotient") << 257 << 512u << 0x1.01p-1;
    QTest::newRow("whole number") << 1000 << 8u << 125.0;
    QTest::newRow("zero") << 0 << 7u << 0.0;
    QTest::newRow("negative numerator") << -257 << 14959u << -0x1.197b5eeda3248p-6;
    QTest::newRow("largest numerator over 1") << std::numeric_limits<std::int32_t>::max() << 1u << 2147483647.0;
    QTest::newRow("1 over the largest denominator") << 1 << 4294967295u << 0x1.00000001p-32;
}

void LayerTest::extendedRatioRoundsTwice() {
    QFETCH(int, numerator);
    QFETCH(uint, denominator);
    QFETCH(double, ratio);
    const double actual = velmic::extendedRatio(numerator, denominator);
    QVERIFY2(actual == ratio, qPrintable(QString::asprintf("got %a, want %a", actual, ratio)));
}

void LayerTest::extendedRatioAgainstLongDouble() {
    if (std::numeric_limits<long double>::digits != 64) QSKIP("the reference needs an 80-bit long double");
    const std::int32_t numerators[] = {1, 3, 100, 257, 1000, 65535, 2147483647};
    for (const std::int32_t numerator : numerators) {
        for (std::uint32_t denominator = 1; denominator <= 40000; ++denominator) {
            const double expected = referenceRatio(numerator, denominator);
            const double actual = velmic::extendedRatio(numerator, denominator);
            if (actual != expected) {
                QFAIL(qPrintable(
                    QString::asprintf("%d / %u: got %a, want %a", numerator, denominator, actual, expected)));
            }
        }
    }
}

QTEST_MAIN(LayerTest)
#include "layer_test.moc"
