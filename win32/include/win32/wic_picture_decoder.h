// The picture formats Windows reads for the window's previews: icons through
// the system's icon loader, and a JPEG or PNG picture held inside a bitmap
// through Windows Imaging Component. The pixels are the ones the Linux
// window's decoder gives for the same files.
#pragma once

#include "files/file_io.h"
#include "window_core/picture_decoder.h"

namespace velmic {

class WicPictureDecoder final : public PictureDecoder {
public:
    // Icons are read through files; it must outlive the decoder.
    explicit WicPictureDecoder(FileSystem& files) : m_files(files) {}

    // The first image of the icon file, at its own size.
    DecodedPicture decodeIcon(const std::string& fileName) override;
    DecodedPicture decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format, int maxWidth,
                                  int maxHeight) override;

private:
    FileSystem& m_files;
};

}  // namespace velmic
