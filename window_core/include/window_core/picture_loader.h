// The picture loader of the window's image controls.
#pragma once

#include <string>

#include "bitmap/bitmap_preview.h"

namespace velmic {

class FileSystem;
class PictureDecoder;

// Loads a picture for an image control. The reader is chosen by the file
// name's extension alone, compared without regard to case: bmp (bitmaps),
// ico (icons), emf and wmf (metafiles). Throws CommandFailure for any other
// extension ("Unknown picture file extension (.ext)") and with the chosen
// reader's own message when it cannot read the data. A bitmap is read
// through files, at its own size or smaller to fit maxWidth x maxHeight
// pixels as sizing says; one that is 0 pixels wide or high loads as an empty
// picture. An icon comes at its own size. Usable from any thread.
PreviewPixels loadPicture(const std::string& fileName, FileSystem& files, PictureDecoder& decoder, int maxWidth,
                          int maxHeight, PreviewSizing sizing = PreviewSizing::EachSide);

}  // namespace velmic
