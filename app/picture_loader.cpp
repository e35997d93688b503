/*
 * Turns a file name into a QImage, or throws GuiError with text for the user. loadPicture picks
 * one branch by extension: bitmaps go through the given FileSystem and heed the drawn size, while
 * icons and metafiles are opened by name with Qt and use neither. The metafile branches end in a
 * throw whatever the file holds, so they never return a picture.
 */
#include "app/picture_loader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include "app/bitmap_picture.h"
#include "app/gui_error.h"
#include "app/window_texts.h"

namespace velmic {
namespace {

QImage readWith(const QString& fileName, const char* format, const char* invalidText) {
    QImageReader reader(fileName, format);
    // The name decides the reader, not the content.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull()) return image;
    // Asked only after a failed read: these two errors mean the file could not be reached, the
    // others that its data is bad.
    if (reader.error() == QImageReader::FileNotFoundError || reader.error() == QImageReader::DeviceError) {
        throw GuiError(QString::fromUtf8(texts::kCannotOpenPicture).arg(fileName));
    }
    throw GuiError(QString::fromUtf8(invalidText));
}

bool hasMetafileSignature(const QByteArray& head, bool enhanced) {
    // Each size test comes before the bytes are looked at, so an empty or short file simply has no
    // signature.
    if (enhanced) {
        // EMR_HEADER record (type 1) whose signature reads " EMF".
        return head.size() >= 44 && qFromLittleEndian<quint32>(head.constData()) == 1 &&
               head.mid(40, 4) == QByteArrayLiteral(" EMF");
    }
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == 0x9AC6CDD7u) return true;  // placeable
    return head.size() >= 4 && qFromLittleEndian<quint16>(head.constData()) <= 2 &&
           qFromLittleEndian<quint16>(head.constData() + 2) == 9;
}

// No metafile player is available to draw with, so a metafile is checked
// and reported rather than shown blank.
QImage readMetafile(const QString& fileName, bool enhanced) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw GuiError(QString::fromUtf8(texts::kCannotOpenPicture).arg(fileName));
    // 44 bytes reach just past the enhanced signature at offsets 40 to 43.
    if (!hasMetafileSignature(file.read(44), enhanced)) throw GuiError(QString::fromUtf8(texts::kInvalidMetafile));
    throw GuiError(QString::fromUtf8(texts::kMetafileNotDrawn));
}

}  // namespace

QImage loadPicture(const QString& fileName, FileSystem& files, QSize drawnSize) {
    const QString extension = QFileInfo(fileName).suffix();
    // The lower-case copy is for comparing; the error below quotes the extension as given.
    const QString key = extension.toLower();
    if (key == u"bmp") return readBitmapPicture(files, fileName, drawnSize);
    if (key == u"ico") return readWith(fileName, "ico", texts::kInvalidIcon);
    if (key == u"emf") return readMetafile(fileName, true);
    if (key == u"wmf") return readMetafile(fileName, false);
    throw GuiError(QString::fromUtf8(texts::kUnknownExtension).arg(extension));
}

}  // namespace velmic
