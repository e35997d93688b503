#include "app/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include "app/preview_image.h"

namespace velmic {
namespace {

DecodedPicture decoded(const QImage& image) {
    if (image.isNull()) return {DecodedPicture::Status::Invalid, {}};
    return {DecodedPicture::Status::Decoded, pixelsOf(image)};
}

}  // namespace

DecodedPicture QtPictureDecoder::decodeIcon(const std::string& fileName) {
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {DecodedPicture::Status::CannotOpen, {}};
    QImageReader reader(&file, "ico");
    // The name decides the reader, not the content.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull() && reader.error() == QImageReader::DeviceError) return {DecodedPicture::Status::CannotOpen, {}};
    return decoded(image);
}

DecodedPicture QtPictureDecoder::decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format,
                                                int maxWidth, int maxHeight) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format == BitmapCompression::Jpeg ? "jpeg" : "png");
    reader.setAutoDetectImageFormat(false);
    const QSize own = reader.size();
    if (own.isValid()) reader.setScaledSize(own.boundedTo(QSize(maxWidth, maxHeight)));
    return decoded(reader.read());
}

}  // namespace velmic
