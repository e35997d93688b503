// Icons, and PNG or JPEG pictures held inside a bitmap, drawn by the
// browser's own image decoders in the page's worker.
#pragma once

#include "window_core/picture_decoder.h"

namespace velmic {

class BrowserFileSystem;

class BrowserPictureDecoder final : public PictureDecoder {
public:
    explicit BrowserPictureDecoder(const BrowserFileSystem& files) : m_files(files) {}

    DecodedPicture decodeIcon(const std::string& fileName) override;
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format, int maxWidth,
                                  int maxHeight) override;

private:
    const BrowserFileSystem& m_files;
};

}  // namespace velmic
