#include "window_core/bitmap_picture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bitmap/picture_fit.h"
#include "codec/text_template.h"
#include "files/file_io.h"
#include "window_core/command_failure.h"
#include "window_core/picture_decoder.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

// An embedded JPEG or PNG is decoded whole by its own reader; more than
// this is not a picture a bitmap carries.
constexpr std::int64_t kLargestEmbeddedPicture = std::int64_t{64} << 20;

[[noreturn]] void refuse() { throw CommandFailure(texts::kInvalidBitmap); }
[[noreturn]] void cannotRead(const std::string& fileName) {
    throw CommandFailure(fillIn(texts::kCannotOpenPicture, {fileName}));
}

std::uint32_t dimension(int size) { return static_cast<std::uint32_t>(std::max(size, 1)); }

PreviewPixels readEmbedded(FileSystem& files, PictureDecoder& decoder, const std::string& fileName,
                           const EmbeddedPicture& embedded, int maxWidth, int maxHeight) {
    if (embedded.size > kLargestEmbeddedPicture) refuse();
    auto input = files.openForReading(fileName);
    if (!input) cannotRead(fileName);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(embedded.size));
    if (input->skip(embedded.offset) != embedded.offset ||
        readFully(*input, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
        cannotRead(fileName);
    DecodedPicture picture = decoder.decodeEmbedded(bytes, embedded.format, maxWidth, maxHeight);
    if (picture.status != DecodedPicture::Status::Decoded) refuse();
    return std::move(picture.pixels);
}

}  // namespace

PreviewPixels readBitmapPicture(FileSystem& files, PictureDecoder& decoder, const std::string& fileName, int maxWidth,
                                int maxHeight, PreviewSizing sizing) {
    auto input = files.openForReading(fileName);
    if (!input) cannotRead(fileName);
    PreviewResult result = readBitmapPreview(*input, dimension(maxWidth), dimension(maxHeight), sizing);
    if (result.error == PreviewError::ReadError) cannotRead(fileName);
    if (!result.ok()) refuse();
    if (result.header.empty()) return {};
    if (result.embedded.format != BitmapCompression::None) {
        // The decoder bounds each side; the size the headers give the
        // picture keeps its proportions.
        if (sizing == PreviewSizing::Proportions) {
            const PictureFit fit =
                fitInBox(result.header.width, result.header.height, dimension(maxWidth), dimension(maxHeight));
            maxWidth = static_cast<int>(fit.width);
            maxHeight = static_cast<int>(fit.height);
        }
        return readEmbedded(files, decoder, fileName, result.embedded, maxWidth, maxHeight);
    }
    return std::move(result.preview);
}

}  // namespace velmic
