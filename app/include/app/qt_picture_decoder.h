// The picture formats Qt reads for the window's previews: icons, and a JPEG
// or PNG picture held inside a bitmap.
#pragma once

#include "window_core/picture_decoder.h"

namespace velmic {

class QtPictureDecoder final : public PictureDecoder {
public:
    DecodedPicture decodeIcon(const std::string& fileName) override;
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format, int maxWidth,
                                  int maxHeight) override;
};

}  // namespace velmic
