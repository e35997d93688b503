#pragma once

#include <QImage>
#include <QString>

namespace velmic {

// Loads a picture for an image control. The reader is chosen by the file
// name's extension alone, compared without regard to case: bmp (bitmaps),
// ico (icons), emf and wmf (metafiles). Throws GuiError for any other
// extension ("Unknown picture file extension (.ext)") and with the chosen
// reader's own message when it cannot read the data. A bitmap that is 0
// pixels wide or high loads as an empty (null) picture.
QImage loadPicture(const QString& fileName);

}  // namespace velmic
