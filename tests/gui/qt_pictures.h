// The window's picture loader as the Qt face uses it: a file's picture read
// as the preview controls get it, as an image to compare with.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "app/preview_image.h"
#include "app/qt_picture_decoder.h"
#include "window_core/bitmap_picture.h"
#include "window_core/picture_loader.h"

namespace velmic::test {

// Throws CommandFailure as the loader does.
inline QImage loadPicture(const QString& name, FileSystem& files, QSize size) {
    QtPictureDecoder decoder;
    return imageOf(velmic::loadPicture(name.toStdString(), files, decoder, size.width(), size.height()));
}

inline QImage readBitmapPicture(FileSystem& files, const QString& name, QSize size) {
    QtPictureDecoder decoder;
    return imageOf(velmic::readBitmapPicture(files, decoder, name.toStdString(), size.width(), size.height()));
}

}  // namespace velmic::test
