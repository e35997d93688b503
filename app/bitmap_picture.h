// A bitmap's preview as an image for a preview control: read by the
// bitmap library at the size the window draws it, never at the picture's
// full size. Usable from any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace velmic {

class FileSystem;

// The size a picture of width x height (as its header gives them) is drawn
// at in a preview box: the stretched control's size, or the box when the
// picture fits and is drawn at its own size. Empty when a size is 0.
QSize drawnPictureSize(std::int32_t width, std::int32_t height, QSize box);

// The picture in the named bitmap, at its own size or smaller, to fit
// drawnSize. A picture 0 pixels wide or high is the empty (null) image.
// Throws GuiError with the loader's words when the file cannot be read or
// holds no picture that can be shown.
QImage readBitmapPicture(FileSystem& files, const QString& fileName, QSize drawnSize);

}  // namespace velmic
