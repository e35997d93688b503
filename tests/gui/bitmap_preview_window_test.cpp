// The window's previews of bitmaps: read through the window's files at the
// size they are drawn, for every kind, for pictures too large for Qt's own
// reader, and described by the sizes their headers give.
#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTest>

#include "app/preview_image.h"
#include "bitmap_builder.h"
#include "codec/carrier_layout.h"
#include "files/system_file_system.h"
#include "main_window_harness.h"
#include "qt_bytes.h"
#include "qt_pictures.h"
#include "window_fixture.h"

using velmic::test::asQByteArray;
using velmic::test::BitmapLayout;
using velmic::test::Bytes;
using velmic::test::MainWindowHarness;

namespace {

// A bitmap of palette indices, 16 entries, stored uncompressed.
Bytes indexedBitmap(std::uint32_t headerSize, std::uint16_t bits, std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint64_t>& indices) {
    BitmapLayout layout;
    layout.headerSize = headerSize;
    layout.width = static_cast<std::int32_t>(width);
    layout.height = static_cast<std::int32_t>(height);
    layout.bitsPerPixel = bits;
    layout.palette = velmic::test::distinctPalette(bits < 4 ? 1u << bits : 16u);
    layout.pixels = velmic::test::storeRows(width, height, bits, indices);
    return velmic::test::buildBitmap(layout);
}

}  // namespace

class BitmapPreviewWindowTest : public velmic::test::WindowFixture {
    Q_OBJECT

private slots:
    void pictureTooLargeForQtIsPreviewed();
    void coreHeaderIsDescribedByItsSixteenBitSizes();
    // clang-format off
    void kindsQtRefusesArePreviewed_data();
    // clang-format on
    void kindsQtRefusesArePreviewed();
    void previewReadsThroughTheWindowsFiles();
    void resultPreviewIsReadAtTheDrawnSize();
    void resultBrokenByHidingIsReportedWithoutCompletion();
};

// 16384 x 21846 pixels of 24 bits, 1 GiB in a sparse file: more pixels
// than Qt's reader takes. The preview is drawn 192 x 257.
void BitmapPreviewWindowTest::pictureTooLargeForQtIsPreviewed() {
    BitmapLayout layout;
    layout.width = 16384;
    layout.height = 21846;
    const QString name = writeFile("large.bmp", velmic::test::buildBitmap(layout));
    const std::int64_t size = 54 + std::int64_t{16384} * 3 * 21846;
    QCOMPARE(::truncate(name.toLocal8Bit().constData(), size), 0);

    h().chooseCarrier(name);

    QCOMPARE(h().boxes(), QStringList());
    QVERIFY(h().image("Image1")->isVisibleTo(&h().window));
    QCOMPARE(h().image("Image1")->size(), QSize(192, 257));
    QCOMPARE(h().image("Image1")->picture().size(), QSize(192, 257));
    QCOMPARE(h().image("Image1")->picture().pixel(100, 100), qRgb(0, 0, 0));
    QCOMPARE(h().panel(0), QString("Carrier: %1  clean 16384 X 21846").arg(size));
}

// An OS/2 1.x bitmap of 127 x 64: read as 32-bit fields, its sizes would
// make 4194431 x 524289.
void BitmapPreviewWindowTest::coreHeaderIsDescribedByItsSixteenBitSizes() {
    std::vector<std::uint64_t> indices;
    for (std::uint64_t i = 0; i < 127 * 64; ++i) indices.push_back(i % 251);
    BitmapLayout layout;
    layout.headerSize = 12;
    layout.width = 127;
    layout.height = 64;
    layout.bitsPerPixel = 8;
    layout.palette = velmic::test::distinctPalette(256);
    layout.pixels = velmic::test::storeRows(127, 64, 8, indices);
    const Bytes bytes = velmic::test::buildBitmap(layout);
    const QString name = writeFile("os2.bmp", bytes);

    h().chooseCarrier(name);

    QCOMPARE(h().boxes(), QStringList());
    QCOMPARE(h().panel(0), QString("Carrier: %1  clean 127 X 64").arg(bytes.size()));
    // It fits the box, and is drawn at its own size.
    QCOMPARE(h().image("Image1")->size(), QSize(257, 257));
    QVERIFY(!h().image("Image1")->stretch());
    const QImage picture = h().image("Image1")->picture();
    QCOMPARE(picture.size(), QSize(127, 64));
    QCOMPARE(picture.pixel(10, 0), 0xFF000000u | layout.palette[10]);
    QCOMPARE(picture.pixel(3, 63), 0xFF000000u | layout.palette[(63 * 127 + 3) % 251]);
}

void BitmapPreviewWindowTest::kindsQtRefusesArePreviewed_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QRgb>>("pixels");  // from the top

    const std::vector<std::uint32_t> four = velmic::test::distinctPalette(4);
    const std::vector<std::uint32_t> sixteen = velmic::test::distinctPalette(16);
    const auto colour = [](std::uint32_t rgb) { return QRgb(0xFF000000u | rgb); };

    QTest::newRow("2 bits per pixel") << asQByteArray(indexedBitmap(40, 2, 3, 1, {3, 0, 2}))
                                      << QList<QRgb>{colour(four[3]), colour(four[0]), colour(four[2])};
    QTest::newRow("OS/2 2.x header of 16 bytes")
        << asQByteArray(indexedBitmap(16, 4, 2, 1, {9, 15})) << QList<QRgb>{colour(sixteen[9]), colour(sixteen[15])};

    BitmapLayout v3;
    v3.headerSize = 56;
    v3.width = 2;
    v3.height = 1;
    v3.bitsPerPixel = 32;
    v3.compression = 3;
    v3.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    v3.pixels = velmic::test::storeRows(2, 1, 32, {0x80102030, 0xFF405060});
    QTest::newRow("V3 header with alpha")
        << asQByteArray(velmic::test::buildBitmap(v3)) << QList<QRgb>{0x80102030u, 0xFF405060u};
}

void BitmapPreviewWindowTest::kindsQtRefusesArePreviewed() {
    QFETCH(QByteArray, content);
    QFETCH(QList<QRgb>, pixels);
    h().chooseCarrier(writeFile("kind.bmp", Bytes(content.begin(), content.end())));

    QCOMPARE(h().boxes(), QStringList());
    const QImage picture = h().image("Image1")->picture();
    QCOMPARE(picture.height(), 1);
    QList<QRgb> shown;
    for (int x = 0; x < picture.width(); ++x) shown.append(picture.pixel(x, 0));
    QCOMPARE(shown, pixels);
}

// A read error past the header strikes the preview, which reads through
// the window's files: the loader's box names the file.
void BitmapPreviewWindowTest::previewReadsThroughTheWindowsFiles() {
    BitmapLayout layout;
    layout.width = 64;
    layout.height = 64;
    layout.pixels = Bytes(64 * 64 * 3, 0x40);
    const QString name = writeFile("carrier.bmp", velmic::test::buildBitmap(layout));
    faults().setInputFault(name.toStdString(), {2000, -1});

    h().chooseCarrier(name);

    QCOMPARE(h().boxes(), QStringList{MainWindowHarness::errorBox(QString("Cannot open file \"%1\"").arg(name))});
}

// After hiding, the result is previewed from the output by the same reader,
// at the size it is drawn: 257 x 128 for a 512 x 256 carrier.
void BitmapPreviewWindowTest::resultPreviewIsReadAtTheDrawnSize() {
    BitmapLayout layout;
    layout.width = 512;
    layout.height = 256;
    layout.pixels = velmic::test::patternBytes(512 * 256 * 3, 4);
    const QString carrier = writeFile("carrier.bmp", velmic::test::buildBitmap(layout));
    const QString message = writeFile("message.bin", velmic::test::patternBytes(100, 5));
    const QString hidden = path("hidden.bmp");

    h().chooseCarrier(carrier);
    h().chooseMessage(message);
    h().run(hidden);

    QCOMPARE(h().image("Image2")->picture().size(), QSize(257, 128));
    velmic::SystemFileSystem files;
    QCOMPARE(h().image("Image2")->picture(), velmic::test::readBitmapPicture(files, hidden, QSize(257, 128)));
}

// An RLE8 carrier of 4 x 200 whose every row is a run of one pixel, a run
// of 255 cut at the row's end, and an end of line: the row at offset 454
// reads 1 3 255 1 0 0. A one-byte message that flips the lowest bits of its
// first two bytes turns them into 0 2, a move 255 pixels to the right, out
// of the picture. The output is complete and in place; only its preview
// fails, and no completion box follows.
void BitmapPreviewWindowTest::resultBrokenByHidingIsReportedWithoutCompletion() {
    BitmapLayout layout;
    layout.width = 4;
    layout.height = 200;
    layout.bitsPerPixel = 8;
    layout.compression = 1;
    layout.palette = velmic::test::distinctPalette(4);
    for (int row = 0; row < 200; ++row) layout.pixels.insert(layout.pixels.end(), {1, 3, 255, 1, 0, 0});
    layout.pixels.insert(layout.pixels.end(), {0, 1});
    const Bytes carrierBytes = velmic::test::buildBitmap(layout);
    QCOMPARE(carrierBytes[velmic::CarrierHeaderSize], std::uint8_t{1});

    std::uint8_t messageByte = 0;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t carried = carrierBytes[velmic::CarrierHeaderSize + i];
        const int bit = velmic::bitCarriedBy(carried) ^ (i < 2 ? 1 : 0);
        messageByte = static_cast<std::uint8_t>(messageByte << 1 | bit);
    }
    const QString carrier = writeFile("rle.bmp", carrierBytes);
    const QString message = writeFile("flips.bin", Bytes{messageByte});
    const QString hidden = path("hidden.bmp");

    h().chooseCarrier(carrier);
    QCOMPARE(h().boxes(), QStringList());
    h().chooseMessage(message);
    h().run(hidden);

    QCOMPARE(h().boxes(), QStringList{MainWindowHarness::errorBox("Bitmap image is not valid.")});
    QCOMPARE(h().panel(1), QString("OK"));
    QVERIFY(QFileInfo::exists(hidden));
}

QTEST_MAIN(BitmapPreviewWindowTest)
#include "bitmap_preview_window_test.moc"
