// The layer between the window and Qt: application title, where the real
// boxes and dialogs appear, the program icon, the design's fonts, and the
// picture loader with Qt's readers of icons and embedded pictures.
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImageWriter>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <map>
#include <optional>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/fonts.h"
#include "app/qt_dialogs.h"
#include "bitmap_builder.h"
#include "bmp_fixture.h"
#include "files/system_file_system.h"
#include "qt_bytes.h"
#include "qt_pictures.h"
#include "resources/program_icon.h"
#include "window_core/command_failure.h"
#include "window_core/message_box.h"

using velmic::test::asQByteArray;
using velmic::test::Bytes;

namespace {

// Encodes in memory, so no file is needed. An empty result means Qt has no working writer for the
// format.
Bytes imageBytes(const QImage& image, const char* format) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return {};
    return Bytes(data.begin(), data.end());
}

// Red follows x and green follows y, so no two pixels are alike and a flipped, shifted or mirrored
// picture shows up. Pixel (1,0) is (40,0,200), pixel (0,1) is (0,80,200), and the largest value,
// 160 at (4,2), still fits a byte.
QImage sampleImage() {
    QImage image(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 200));
    return image;
}

// Finds a window by its type among the top-level widgets, since the layer under test creates its
// dialogs itself and hands out no pointer. The result is null when none is visible, so callers
// have to check it.
template <typename Window>
Window* shownWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* found = qobject_cast<Window*>(window);
        if (found != nullptr && found->isVisible()) return found;
    }
    return nullptr;
}

// The next question box, once it is up, has its text added to questions and
// is answered with button.
void answerNextQuestion(QStringList& questions, QMessageBox::StandardButton button) {
    // The zero timer fires in the event loop the question box runs itself, so this must be called
    // before the key press that raises the box. The list is held by reference and has to outlive
    // the timer.
    QTimer::singleShot(0, [&questions, button] {
        if (auto* box = shownWindow<QMessageBox>()) {
            questions.append(box->text());
            // The box must offer this button. The click ends the box's own loop and lets the
            // blocked key press return.
            box->button(button)->click();
        }
    });
}

// The message a CommandFailure carried, or an empty text when none was raised.
QString loadError(const QString& name) {
    try {
        velmic::SystemFileSystem files;
        // The picture itself is dropped here. An exception of another type is not caught, so it
        // cannot pass for a picture that loaded.
        velmic::test::loadPicture(name, files, QSize(257, 257));
    } catch (const velmic::CommandFailure& error) {
        return QString::fromStdString(error.message());
    }
    return {};
}

}  // namespace

// Qt Test pairs each test with the slot of the same name ending in _data and runs it once for
// every row set up there. A new row therefore needs no new test code, but its columns must match
// the QFETCH types.
class LayerTest : public QObject {
    Q_OBJECT

private slots:
    // clang-format off
    void applicationTitle_data();
    // clang-format on
    void applicationTitle();
    // clang-format off
    void boxesAndDialogsAreCentredWithTheProgramIcon_data();
    // clang-format on
    void boxesAndDialogsAreCentredWithTheProgramIcon();
    // clang-format off
    void saveDialogsAskBeforeReplacing_data();
    // clang-format on
    void saveDialogsAskBeforeReplacing();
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

private:
    // Shared by the rows of loadPicture, which write one file each. Their file names have to stay
    // distinct.
    velmic::test::ScratchDir m_scratch;
};

// The rows fix the order of steps: drop the folder, cut at the first dot, then lower every letter
// but the first. VELMIC.EXE becomes VELMIC and then Velmic, while vELMIC becomes velmic because
// its first letter is not raised.
void LayerTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/usr/bin/velmic"
                                << "velmic";
    QTest::newRow("upper case program") << "C:\\Program Files\\VELMIC.EXE"
                                        << "Velmic";
    QTest::newRow("cut at the first dot") << "/opt/My.Tool.exe"
                                          << "My";
    // Cutting at the dot before dropping the folder would leave "/a" here.
    QTest::newRow("dots in the folder only") << "/a.b/c.d/Prog"
                                             << "Prog";
    QTest::newRow("first letter kept as it is") << "/x/vELMIC"
                                                << "velmic";
    // Whichever separator comes last counts, so forward and backward slashes work in one path on
    // any platform.
    QTest::newRow("mixed separators") << "D:/tools\\Mixed.Case"
                                      << "Mixed";
    // The first dot is the first character, so nothing is left and the title is empty, not the
    // name.
    QTest::newRow("name begins with a dot") << "/home/u/.hidden"
                                            << "";
}

void LayerTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(velmic::applicationTitle(path), title);
}

void LayerTest::boxesAndDialogsAreCentredWithTheProgramIcon_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("maximisable");
    QTest::newRow("message box") << "message" << false;
    QTest::newRow("error box") << "error" << false;
    QTest::newRow("open dialog") << "open" << true;
    QTest::newRow("save dialog") << "save" << true;
}

// Showing a box or dialog blocks until it is closed, so the measuring runs from a timer set
// beforehand and the checks follow once the window is gone.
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
            // The frame includes the title bar and borders, and it is the frame that has to be
            // centred, not the content inside it.
            frame = dialog->frameGeometry();
            screen = dialog->screen()->geometry();
            // Both this icon and the expected one are converted to the same format, so that the
            // comparison turns on pixels and not on how they are stored.
            icon = dialog->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            flags = dialog->windowFlags();
            // Ends the dialog's modal loop. Without it the call that opened the window would never
            // return.
            dialog->reject();
        }
    });
    // No application icon to fall back on: each window must carry its own.
    QApplication::setWindowIcon(QIcon());
    velmic::QtDialogs dialogs;
    // Each row matches exactly one of these four lines. A misspelt name would open nothing and
    // leave the frame invalid, which the first check catches.
    if (what == "message") dialogs.showBox(velmic::plainMessageBox("velmic", "A message that is a line long."));
    if (what == "error") dialogs.showBox(velmic::errorBox("velmic", "Bitmap image is not valid"));
    if (what == "open") dialogs.runFileDialog(velmic::openPictureDialogSetup(), {});
    if (what == "save") dialogs.runFileDialog(velmic::saveDialogSetup(), {});
    QVERIFY(frame.isValid());
    // An odd-sized frame cannot sit exactly in the middle of an even screen. On 800 pixels a frame
    // 101 wide starts at 349 or 350, with its centre at 399 or 400 against the screen's 399. One
    // pixel off in one direction passes, one in both adds up to 2 and fails.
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

void LayerTest::saveDialogsAskBeforeReplacing_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asks");
    // The name is the existing file's once the dialog adds its suffix.
    QTest::newRow("save picture, suffix added") << "save picture"
                                                << "kept" << true;
    QTest::newRow("save") << "save"
                          << "kept.bmp" << true;
    // An existing file is the normal answer to an open dialog, so a single Enter must close it
    // without a question.
    QTest::newRow("open picture") << "open picture"
                                  << "kept.bmp" << false;
    QTest::newRow("open") << "open"
                          << "kept.bmp" << false;
}

// Follows one dialog through refusal and consent. The flags start as false and are set from the
// timer while runFileDialog blocks, so they are compared after it has returned.
void LayerTest::saveDialogsAskBeforeReplacing() {
    QFETCH(QString, what);
    QFETCH(QString, typed);
    QFETCH(bool, asks);
    const velmic::test::ScratchDir folder;
    const QString existing = QString::fromStdString(folder.file("kept.bmp"));
    velmic::test::writeFileBytes(existing.toStdString(), velmic::test::makeBmp({4, 4}));
    QStringList questions;
    bool openAfterNo = false;
    bool confirms = false;
    // Enter on the name; No keeps the dialog open, and a second Enter says Yes.
    QTimer::singleShot(0, [&] {
        auto* dialog = shownWindow<QFileDialog>();
        if (dialog == nullptr) return;
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // The folder comes before the name, because the typed name has no path and counts within
        // the folder the dialog is in.
        dialog->setDirectory(QString::fromStdString(folder.path()));
        dialog->selectFile(typed);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Set up before the key press, which does not return until the question has been answered.
        answerNextQuestion(questions, QMessageBox::No);
        QTest::keyClick(name, Qt::Key_Return);
        // Still visible means that a question came up and No was obeyed. An open dialog has
        // already closed here with its file chosen.
        openAfterNo = dialog->isVisible();
        if (!openAfterNo) return;
        // Each call answers one box, so the second Enter needs its own.
        answerNextQuestion(questions, QMessageBox::Yes);
        QTest::keyClick(name, Qt::Key_Return);
        // Closes a dialog that did not accept the Yes, so that the test fails instead of hanging.
        if (dialog->isVisible()) dialog->reject();
    });
    // The keys are the values of the "what" column. A row without an entry here makes at() throw.
    const std::map<QString, velmic::FileDialogSetup> setups = {{"open picture", velmic::openPictureDialogSetup()},
                                                               {"open", velmic::openDialogSetup()},
                                                               {"save picture", velmic::savePictureDialogSetup()},
                                                               {"save", velmic::saveDialogSetup()}};
    velmic::QtDialogs dialogs;
    const std::optional<QString> chosen = dialogs.runFileDialog(setups.at(what), {});
    QCOMPARE(confirms, asks);
    QCOMPARE(openAfterNo, asks);
    // One question for the refused Enter and one for the accepted one.
    QCOMPARE(questions.size(), asks ? 2 : 0);
    for (const QString& question : questions) QVERIFY2(question.contains("kept.bmp"), qPrintable(question));
    // The full path is expected in every row, so "kept" must come back with the suffix the dialog
    // added.
    QCOMPARE(chosen, std::optional<QString>(existing));
    // Choosing a name must not touch the file, even after the user has agreed to replace it.
    QCOMPARE(velmic::test::readFileBytes(existing.toStdString()), velmic::test::makeBmp({4, 4}));
}

void LayerTest::programIcon() {
    const QImage icon = velmic::programIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    // The colours carry full alpha, so a half-transparent pixel fails as well: it is neither clear
    // nor in this list.
    const QList<QRgb> standard = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                  0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                  0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    QSet<QRgb> used;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 || standard.contains(pixel), "a colour outside the 16 standard ones");
            // Clear pixels are all counted as 0, whatever colour lies beneath, so one lookup below
            // tells whether the icon has any transparency.
            used.insert(qAlpha(pixel) == 0 ? 0u : pixel);
        }
    }
    QVERIFY(used.contains(0u));
    QVERIFY(used.contains(0xFF0000FF));
    QVERIFY(used.contains(0xFFFF0000));

    // The window's icon holds the design enlarged pixel for pixel as well.
    const QIcon windowIcon = velmic::programIcon();
    // The order of the sizes counts in this comparison, not just which ones are there.
    QCOMPARE(windowIcon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
    for (const int size : {64, 128, 256}) {
        const QImage large = windowIcon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(large.size(), QSize(size, size));
        const int factor = size / 32;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Each design pixel must fill a square block. At 128 pixels the factor is 4, so
                // columns 4 to 7 all show design column 1, and smooth scaling would fail at the
                // first blended edge.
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

// The list of substitutes has to begin with a face that is installed, preferably one with equal
// letter widths, and end with the platform's own choice for the style.
void LayerTest::designFacesFallBackToInstalledOnes() {
    QFETCH(QString, family);
    QFETCH(int, hint);
    QFETCH(QString, sameWidths);
    // With the real face present Qt has no need of a substitute, so there is nothing to check.
    if (QFontDatabase::hasFamily(family)) QSKIP("the design face is installed here");
    // Qt keeps substitutes for the whole process and this runs again for later rows, so the first
    // and last entries must hold after repeated calls too.
    velmic::installFontFallbacks();
    const QStringList substitutes = QFont::substitutes(family);
    QVERIFY(!substitutes.isEmpty());
    QVERIFY(QFontDatabase::hasFamily(substitutes.first()));
    if (!sameWidths.isEmpty() && QFontDatabase::hasFamily(sameWidths)) {
        QCOMPARE(substitutes.first().toLower(), sameWidths.toLower());
    }
    // A font with nothing but a style hint yields the family the platform would pick for that
    // style.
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
    // Leaving out the third value of the description must give a font that is not bold.
    QTest::newRow("form font") << velmic::fontOf({"MS Sans Serif", 11}) << "MS Sans Serif" << int(QFont::SansSerif)
                               << 11 << false;
    QTest::newRow("label font") << velmic::fontOf({"Times New Roman", 16, true}) << "Times New Roman"
                                << int(QFont::Serif) << 16 << true;
}

void LayerTest::designFontsFallBackLikeFontsNamingTheFace() {
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, hint);
    QFETCH(int, pixelHeight);
    QFETCH(bool, bold);
    // family() returns the name that was asked for even if that face is missing. The face really
    // used comes from QFontInfo further down.
    QCOMPARE(font.family(), family);
    QCOMPARE(int(font.styleHint()), hint);
    QCOMPARE(font.pixelSize(), pixelHeight);
    QCOMPARE(font.bold(), bold);

    velmic::installFontFallbacks();
    // Carries the name but no style hint, so equal results show that the hint in the design font
    // does not lead Qt to another face.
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
    // The same picture in three formats lets the rows below pair a name with content that does not
    // belong to it.
    const Bytes bmp = imageBytes(image, "bmp");
    const Bytes ico = imageBytes(image, "ico");
    const Bytes png = imageBytes(image, "png");

    QTest::newRow("bitmap") << "a.bmp" << asQByteArray(bmp) << "";
    QTest::newRow("extension in capitals") << "b.BMP" << asQByteArray(bmp) << "";
    QTest::newRow("icon") << "c.ico" << asQByteArray(ico) << "";
    QTest::newRow("top-down bitmap") << "d.bmp" << asQByteArray(velmic::test::makeBmp({7, 5, 24, true, 0, 3})) << "";
    // An empty picture is not an error: loading succeeds and gives a null image.
    QTest::newRow("bitmap 0 pixels wide")
        << "empty.bmp" << asQByteArray(velmic::test::makeBmp({0, 4, 24, false, 0, 1})) << "";
    QTest::newRow("unknown extension") << "e.dat" << asQByteArray(bmp) << "Unknown picture file extension (.dat)";
    QTest::newRow("extension case kept in the message")
        << "f.Png" << asQByteArray(png) << "Unknown picture file extension (.Png)";
    // The dot belongs to the message, so a name without an extension still shows one in the
    // brackets.
    QTest::newRow("no extension") << "g" << asQByteArray(bmp) << "Unknown picture file extension (.)";
    // The name decides the reader: content in another format is not sniffed.
    QTest::newRow("PNG data named bmp") << "h.bmp" << asQByteArray(png) << "Bitmap image is not valid";
    QTest::newRow("bitmap data named ico") << "i.ico" << asQByteArray(bmp) << "Icon image is not valid";
    // The 14 bytes of file header leave 16 for the information header, which is at least 40 long
    // here, so the data ends before any pixel.
    QTest::newRow("truncated bitmap") << "j.bmp" << asQByteArray(bmp).left(30) << "Bitmap image is not valid";
    QTest::newRow("bitmap data named emf") << "k.emf" << asQByteArray(bmp) << "Metafile is not valid";
    QTest::newRow("bitmap data named wmf") << "l.WMF" << asQByteArray(bmp) << "Metafile is not valid";
    // A bitmap may hold a whole PNG or JPEG picture, which their own readers read.
    const auto embedding = [&image](std::uint32_t compression, const Bytes& picture) {
        // In a bitmap header compression 4 stands for JPEG and 5 for PNG. The bit count is then 0,
        // since the embedded picture has its own depth, and the pixel data is that picture's whole
        // file.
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
    // The bytes start like a JPEG file and break off in its first segment. The failure of the
    // inner reader must be reported as one of the bitmap.
    QTest::newRow("broken JPEG inside a bitmap")
        << "n.bmp" << asQByteArray(embedding(4, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 1})) << "Bitmap image is not valid";
}

void LayerTest::loadPicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    // The row's name is kept as it is, because its extension and the case of that extension are
    // what the loader is tested on.
    const QString path = QString::fromStdString(m_scratch.file(name.toStdString()));
    velmic::test::writeFileBytes(path.toStdString(), Bytes(content.begin(), content.end()));

    // This first load only yields the message. A row that expects none loads the file again below
    // to look at the picture.
    QCOMPARE(loadError(path), error);
    if (!error.isEmpty()) return;
    velmic::SystemFileSystem files;
    const QImage picture = velmic::test::loadPicture(path, files, QSize(257, 257));
    QCOMPARE(picture.isNull(), name.startsWith("empty"));
    // These rows were made from the sample image. The comparison covers the size too, so a picture
    // of 5 by 3 must not be stretched to the 257 by 257 passed in.
    if (QStringList{"a.bmp", "b.BMP", "c.ico", "m.bmp"}.contains(name))
        QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), sampleImage());
}

// Supplies main with a QApplication. The moc file is included below because the class with
// Q_OBJECT is declared in this source file.
QTEST_MAIN(LayerTest)
#include "layer_test.moc"
