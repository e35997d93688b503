#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace velmic {

class FileSystem;

// Loads a picture for an image control. The reader is chosen by the file
// name's extension alone, compared without regard to case: bmp (bitmaps),
// ico (icons), emf and wmf (metafiles). Throws GuiError for any other
// extension ("Unknown picture file extension (.ext)") and with the chosen
// reader's own message when it cannot read the data. A bitmap is read
// through files, at its own size or smaller to fit drawnSize, the size the
// window draws it at; one that is 0 pixels wide or high loads as an empty
// (null) picture. Usable from any thread.
QImage loadPicture(const QString& fileName, FileSystem& files, QSize drawnSize);

}  // namespace velmic
