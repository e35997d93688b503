/*
 * Turns a bitmap file into a QImage by one of two routes: pixels that readBitmapPreview has
 * already sized are copied row by row, while an embedded JPEG or PNG is read from the file a
 * second time and decoded by Qt. Failures leave as GuiError, through cannotRead for open and read
 * errors and through refuse for content that gives no picture.
 */
#include "app/bitmap_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>

#include "app/codec_bridge.h"
#include "app/gui_error.h"
#include "app/preview_sizing.h"
#include "app/window_texts.h"
#include "velmic/bitmap_preview.h"
#include "velmic/file_io.h"

namespace velmic {
namespace {

// An embedded JPEG or PNG is decoded whole by its own reader; more than
// this is not a picture a bitmap carries.
constexpr std::int64_t kLargestEmbeddedPicture = std::int64_t{64} << 20;

[[noreturn]] void refuse() { throw GuiError(QString::fromUtf8(texts::kInvalidBitmap)); }
[[noreturn]] void cannotRead(const QString& fileName) {
    throw GuiError(QString::fromUtf8(texts::kCannotOpenPicture).arg(fileName));
}

// Raises 0 and negative sizes to 1 before the cast; -1 would otherwise become 4294967295.
std::uint32_t dimension(int size) { return static_cast<std::uint32_t>(std::max(size, 1)); }

QImage imageOf(const PreviewPixels& preview) {
    QImage image(static_cast<int>(preview.width), static_cast<int>(preview.height),
                 preview.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) refuse();
    const std::uint32_t* row = preview.pixels.data();
    for (int y = 0; y < image.height(); ++y, row += preview.width) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + preview.width, line);
    }
    return image;
}

QImage readEmbedded(FileSystem& files, const QString& fileName, const EmbeddedPicture& embedded, QSize drawnSize) {
    // The limit is checked before the buffer is allocated, so a larger declared size reserves no
    // memory.
    if (embedded.size > kLargestEmbeddedPicture) refuse();
    auto input = files.openForReading(fileArgument(fileName));
    if (!input) cannotRead(fileName);
    QByteArray bytes(static_cast<qsizetype>(embedded.size), Qt::Uninitialized);
    // Fewer bytes than declared, in the skip or in the read, count as a read failure.
    if (input->skip(embedded.offset) != embedded.offset ||
        readFully(*input, reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())) !=
            bytes.size())
        cannotRead(fileName);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, embedded.format == BitmapCompression::Jpeg ? "jpeg" : "png");
    reader.setAutoDetectImageFormat(false);
    const QSize own = reader.size();
    // boundedTo takes the smaller value for each side, so nothing is enlarged: 800 x 600 drawn at
    // 200 x 150 decodes to 200 x 150, while 100 x 50 keeps its size. When the reader knows no
    // size, the picture decodes unscaled.
    if (own.isValid()) reader.setScaledSize(own.boundedTo(drawnSize));
    QImage image = reader.read();
    if (image.isNull()) refuse();
    return image;
}

}  // namespace

QSize drawnPictureSize(std::int32_t width, std::int32_t height, QSize box) {
    const auto size = sizePreview(width, height, box.width(), box.height());
    if (!size) return {};
    return size->stretch ? QSize(size->width, size->height) : box;
}

QImage readBitmapPicture(FileSystem& files, const QString& fileName, QSize drawnSize) {
    auto input = files.openForReading(fileArgument(fileName));
    if (!input) cannotRead(fileName);
    const PreviewResult result = readBitmapPreview(*input, dimension(drawnSize.width()), dimension(drawnSize.height()));
    if (result.error == PreviewError::ReadError) cannotRead(fileName);
    if (!result.ok()) refuse();
    // Must come before imageOf, where an image of zero width or height is null and would be
    // refused.
    if (result.header.empty()) return {};
    if (result.embedded.format != BitmapCompression::None)
        return readEmbedded(files, fileName, result.embedded, drawnSize);
    return imageOf(result.preview);
}

}  // namespace velmic
