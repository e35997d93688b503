// A bitmap's preview for a preview control: read by the bitmap library at
// the size the window draws it, never at the picture's full size. Usable
// from any thread.
#pragma once

#include <string>

#include "bitmap/bitmap_preview.h"

namespace velmic {

class FileSystem;
class PictureDecoder;

// The picture in the named bitmap, at its own size or smaller, to fit
// maxWidth x maxHeight pixels as sizing says. A picture 0 pixels wide or
// high is the empty picture. A JPEG or PNG picture held inside goes to the
// decoder. Throws CommandFailure with the loader's words when the file
// cannot be read or holds no picture that can be shown.
PreviewPixels readBitmapPicture(FileSystem& files, PictureDecoder& decoder, const std::string& fileName, int maxWidth,
                                int maxHeight, PreviewSizing sizing = PreviewSizing::EachSide);

}  // namespace velmic
