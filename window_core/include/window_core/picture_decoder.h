// The picture formats a toolkit reads for the window: icons, and a JPEG or
// PNG picture held inside a bitmap. Every bitmap itself is read by the
// bitmap library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap/bitmap_header.h"
#include "bitmap/bitmap_preview.h"

namespace velmic {

struct DecodedPicture {
    enum class Status { Decoded, CannotOpen, Invalid };
    Status status = Status::Invalid;
    PreviewPixels pixels;
};

// Called from the worker's thread, one call at a time.
class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // The icon in the named file (UTF-8), whose header the picture loader
    // has found to be an icon's.
    virtual DecodedPicture decodeIcon(const std::string& fileName) = 0;
    // A JPEG or PNG picture (format) in bytes, at its own size or smaller
    // to fit maxWidth x maxHeight.
    virtual DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format,
                                          int maxWidth, int maxHeight) = 0;
};

}  // namespace velmic
