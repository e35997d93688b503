/*
 * Turns an icon file, or a PNG or JPEG held in memory, into a DecodedPicture by having the page
 * draw it. Both methods wait for the page and pass the malloc'd pixels to decoded(), which copies
 * and frees them and looks for transparency. Failure comes back as a status, with no pixels.
 */
#include "browser_picture_decoder.h"

#include <cstdlib>

#include "browser_file_system.h"
#include "page_calls.h"
#include "page_stacks.h"

namespace velmic {
namespace {

// The pixels the page drew, taken over; none: the browser could not read them.
DecodedPicture decoded(std::uint32_t* pixels, int width, int height) {
    if (!pixels) return {DecodedPicture::Status::Invalid, {}};
    DecodedPicture picture{DecodedPicture::Status::Decoded, {}};
    picture.pixels.width = static_cast<std::uint32_t>(width);
    picture.pixels.height = static_cast<std::uint32_t>(height);
    picture.pixels.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The vector holds its own copy by now, so the page's block ends here and callers must not
    // touch pixels again.
    std::free(pixels);
    for (const std::uint32_t pixel : picture.pixels.pixels) {
        // The top byte is alpha: 0x80FF0000 sets the flag, 0xFFFF0000 does not.
        if (pixel >> 24 != 0xFF) {
            picture.pixels.hasAlpha = true;
            break;
        }
    }
    return picture;
}

}  // namespace

DecodedPicture BrowserPictureDecoder::decodeIcon(const std::string& fileName) {
    const auto file = m_files.fileNumber(fileName);
    if (!file) return {DecodedPicture::Status::CannotOpen, {}};
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = waitFor([&] { return velmic_picture_icon(*file, &width, &height); });
    // Null alone does not tell the failures apart: a negative width means the file could not be
    // read, while any other null becomes Invalid in decoded().
    if (!pixels && width < 0) return {DecodedPicture::Status::CannotOpen, {}};
    return decoded(pixels, width, height);
}

DecodedPicture BrowserPictureDecoder::decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format,
                                                     int maxWidth, int maxHeight) {
    int width = 0;
    int height = 0;
    const int jpeg = format == BitmapCompression::Jpeg ? 1 : 0;
    std::uint32_t* pixels = waitFor([&] {
        return velmic_picture_embedded(bytes.data(), static_cast<double>(bytes.size()), jpeg, maxWidth, maxHeight,
                                       &width, &height);
    });
    return decoded(pixels, width, height);
}

}  // namespace velmic
