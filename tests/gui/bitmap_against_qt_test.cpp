// The preview reader against Qt's BMP reader, on small complete bitmaps of
// every kind Qt reads as the format says: at full size, the window's
// picture is Qt's, pixel for pixel.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

#include "bitmap_builder.h"
#include "files/system_file_system.h"
#include "qt_bitmap_oracle.h"
#include "qt_bytes.h"
#include "qt_pictures.h"

using velmic::test::asQByteArray;
using velmic::test::BitmapLayout;
using velmic::test::Bytes;
using velmic::test::layout;
using velmic::test::withColorsUsed;
using velmic::test::withMasks;

namespace {

QByteArray written(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return data;
}

// Values with runs in them, so that run-length codes have something to repeat.
std::vector<std::uint64_t> values(std::uint32_t count, int bits, std::uint32_t seed) {
    const Bytes noise = velmic::test::patternBytes(std::size_t{count} * 4, seed);
    std::vector<std::uint64_t> result;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = noise.data() + i / 3 * 12;
        const std::uint64_t value = std::uint64_t{at[0]} | at[1] << 8 | at[2] << 16 | std::uint64_t{at[3]} << 24;
        result.push_back(value & ((std::uint64_t{1} << bits) - 1));
    }
    return result;
}

// Run-length codes that give every pixel: runs of equal values, absolute
// stretches between them, an end of line after each row and of the bitmap
// after the last. values are from the top; rows are coded from the bottom.
Bytes runLengthCodes(std::uint32_t width, std::uint32_t height, const std::vector<std::uint64_t>& pixels, bool four) {
    Bytes codes;
    for (std::uint32_t stored = 0; stored < height; ++stored) {
        const std::uint64_t* row = pixels.data() + std::size_t{height - 1 - stored} * width;
        std::uint32_t x = 0;
        while (x < width) {
            std::uint32_t run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 2 || width - x < 3) {
                codes.push_back(static_cast<std::uint8_t>(run));
                codes.push_back(static_cast<std::uint8_t>(four ? row[x] << 4 | row[x] : row[x]));
                x += run;
                continue;
            }
            const std::uint32_t count = std::min<std::uint32_t>(width - x, 5);
            codes.push_back(0);
            codes.push_back(static_cast<std::uint8_t>(count));
            const std::size_t start = codes.size();
            for (std::uint32_t i = 0; i < count; ++i) {
                if (!four)
                    codes.push_back(static_cast<std::uint8_t>(row[x + i]));
                else if (i % 2 == 0)
                    codes.push_back(static_cast<std::uint8_t>(row[x + i] << 4));
                else
                    codes.back() = static_cast<std::uint8_t>(codes.back() | row[x + i]);
            }
            if ((codes.size() - start) % 2 != 0) codes.push_back(0);
            x += count;
        }
        codes.push_back(0);
        codes.push_back(0);
    }
    codes.push_back(0);
    codes.push_back(1);
    return codes;
}

// The picture a table row describes, with a palette of paletteEntries
// colours and pixels made from seed.
Bytes fileOf(BitmapLayout picture, std::uint32_t paletteEntries, std::uint32_t seed) {
    picture.palette = velmic::test::distinctPalette(paletteEntries, seed);
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(std::abs(picture.height));
    const std::vector<std::uint64_t> pixels = values(width * height, picture.bitsPerPixel, seed);
    if (picture.compression == 1 || picture.compression == 2)
        picture.pixels = runLengthCodes(width, height, pixels, picture.compression == 2);
    else
        picture.pixels = velmic::test::storeRows(width, height, picture.bitsPerPixel, pixels, picture.height < 0);
    return velmic::test::buildBitmap(picture);
}

}  // namespace

class BitmapAgainstQtTest : public QObject {
    Q_OBJECT

private slots:
    // clang-format off
    void fullSizePreviewIsQtsPicture_data();
    // clang-format on
    void fullSizePreviewIsQtsPicture();

private:
    velmic::test::ScratchDir m_scratch;
};

void BitmapAgainstQtTest::fullSizePreviewIsQtsPicture_data() {
    QTest::addColumn<QByteArray>("file");
    const auto row = [](const char* name, const BitmapLayout& picture, std::uint32_t paletteEntries = 0) {
        QTest::newRow(name) << asQByteArray(fileOf(picture, paletteEntries, 3));
    };

    // clang-format off
    row("core 1-bit",                layout(12, 17, 3, 1), 2);
    row("core 4-bit",                layout(12, 7, 3, 4), 16);
    row("core 8-bit",                layout(12, 9, 4, 8), 256);
    row("core 24-bit",               layout(12, 5, 3, 24));
    row("OS/2 2.x of 64 bytes",      layout(64, 6, 2, 8), 256);
    row("1-bit, 33 wide",            layout(40, 33, 2, 1), 2);
    row("4-bit with 5 colours",      withColorsUsed(layout(40, 7, 3, 4), 5), 5);
    row("8-bit",                     layout(40, 9, 4, 8), 256);
    row("8-bit top-down",            layout(40, 9, -4, 8), 256);
    row("8-bit with 100 colours",    withColorsUsed(layout(40, 6, 3, 8), 100), 100);
    row("24-bit, 1 wide",            layout(40, 1, 3, 24));
    row("24-bit, 2 wide",            layout(40, 2, 3, 24));
    row("24-bit, 3 wide",            layout(40, 3, 3, 24));
    row("24-bit, 4 wide",            layout(40, 4, 3, 24));
    row("24-bit top-down",           layout(40, 5, -3, 24));
    row("24-bit with a palette",     withColorsUsed(layout(40, 3, 2, 24), 16), 16);
    row("32-bit, fourth byte set",   layout(40, 4, 2, 32));
    row("32-bit bit fields, B-G-R",  withMasks(layout(40, 4, 2, 32, 3), {0xFF, 0xFF00, 0xFF0000}));
    row("16-bit bit fields 8-8-0",   withMasks(layout(40, 4, 2, 16, 3), {0xFF00, 0x00FF, 0}));
    row("V4 with alpha bit fields",  withMasks(layout(108, 4, 2, 32, 3), {0xFF0000, 0xFF00, 0xFF, 0xFF000000}));
    row("V5 with alpha, top-down",   withMasks(layout(124, 4, -2, 32, 3), {0xFF00, 0xFF0000, 0xFF000000, 0xFF}));
    row("V5, 8-bit",                 layout(124, 5, 2, 8), 256);
    row("RLE8",                      layout(40, 23, 6, 8, 1), 256);
    row("RLE4",                      layout(40, 19, 5, 4, 2), 16);
    // clang-format on

    // Runs that reach past the end of their rows, as writers that pad rows
    // write them: both readers drop what lies beyond. (Qt cuts an absolute
    // run's bytes short there, so those are left to the bitmap tests.)
    const auto pastRowEnds = [](const char* name, std::uint32_t compression, Bytes codes) {
        BitmapLayout picture = withColorsUsed(layout(40, 3, 2, compression == 1 ? 8 : 4, compression), 16);
        picture.palette = velmic::test::distinctPalette(16, 3);
        picture.pixels = std::move(codes);
        QTest::newRow(name) << asQByteArray(velmic::test::buildBitmap(picture));
    };
    pastRowEnds("RLE8, given runs past the end of rows", 1, {5, 1, 0, 0, 4, 2, 0, 1});
    pastRowEnds("RLE4, given runs past the end of rows", 2, {5, 0x12, 0, 0, 4, 0x34, 0, 1});

    // What Qt itself writes.
    QImage colours(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) colours.setPixel(x, y, qRgb(37 * x, 50 * y, 200 - 9 * x * y));
    QTest::newRow("written by Qt, 24-bit") << written(colours);
    QTest::newRow("written by Qt, 8-bit") << written(colours.convertToFormat(QImage::Format_Indexed8));
    QTest::newRow("written by Qt, 1-bit") << written(colours.convertToFormat(QImage::Format_Mono));
    QImage few(7, 5, QImage::Format_Indexed8);
    few.setColorCount(16);
    for (int i = 0; i < 16; ++i) few.setColor(i, qRgb(16 * i, 255 - 16 * i, 7 * i));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) few.setPixel(x, y, static_cast<uint>(x * y + x) % 16);
    QTest::newRow("written by Qt, 4-bit") << written(few);
}

void BitmapAgainstQtTest::fullSizePreviewIsQtsPicture() {
    QFETCH(QByteArray, file);
    const Bytes bytes(file.begin(), file.end());
    const velmic::fuzz::QtComparison comparison = velmic::fuzz::compareWithQt(bytes);
    QVERIFY2(comparison.verdict == velmic::fuzz::QtVerdict::Agree, comparison.detail.c_str());

    // The window's picture, through the whole loader.
    const QString name = QString::fromStdString(m_scratch.file("picture.bmp"));
    velmic::test::writeFileBytes(name.toStdString(), bytes);
    QImage qt(name, "bmp");
    QVERIFY(!qt.isNull());
    velmic::SystemFileSystem files;
    const QImage shown = velmic::test::loadPicture(name, files, qt.size());
    const QImage::Format format = qt.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QCOMPARE(shown.convertToFormat(format), qt.convertToFormat(format));
}

QTEST_MAIN(BitmapAgainstQtTest)
#include "bitmap_against_qt_test.moc"
