/*
 * Builds a small preview of a bitmap from one forward pass over its file. The kept head supplies
 * the header and palette; the header then decides whether the picture is refused, handed on as an
 * embedded one, or decoded. For decoding, the preview gets its final size and a cleared pixel
 * buffer before one of the two row readers fills it through a PixelDecoder.
 */
#include "bitmap/bitmap_preview.h"

#include <algorithm>

#include "bitmap/picture_fit.h"
#include "forward_reader.h"
#include "pixel_decoder.h"
#include "preview_readers.h"

namespace velmic {
namespace {

// The headers, the masks and the largest palette a picture's pixels index.
constexpr std::size_t kHeadBytes = kMaxBitmapHeaderBytes + 256 * 4;

// Takes the result by value and changes only the error, so the header parsed so far still reaches
// the caller.
PreviewResult failed(PreviewResult result, PreviewError error) {
    result.error = error;
    return result;
}

// Where an embedded picture lies: the stored size when there is one.
EmbeddedPicture embeddedIn(const BitmapHeader& header, std::int64_t fileLength) {
    EmbeddedPicture embedded;
    embedded.format = header.compression;
    embedded.offset = header.pixelOffset;
    embedded.size = header.storedPixelBytes().value_or(fileLength - header.pixelOffset);
    return embedded;
}

bool anyTranslucent(const std::vector<std::uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel >> 24 != 0xFF; });
}

}  // namespace

PreviewResult readBitmapPreview(InputFile& input, std::uint32_t maxWidth, std::uint32_t maxHeight,
                                PreviewSizing sizing) {
    PreviewResult result;
    detail::ForwardReader reader(input, kHeadBytes);
    if (reader.failed()) return failed(result, PreviewError::ReadError);
    const BitmapHeaderResult parsed = parseBitmapHeader(reader.head().data(), reader.head().size());
    result.header = parsed.header;
    result.headerError = parsed.error;
    if (!parsed.ok()) return failed(result, PreviewError::BadHeader);
    const BitmapHeader& header = result.header;
    const std::int64_t fileLength = input.length();
    if (fileLength < 0) return failed(result, PreviewError::ReadError);
    // A picture without pixels is no error: it succeeds with an empty preview, before any size is
    // computed from it.
    if (header.empty()) return result;

    switch (header.compression) {
    case BitmapCompression::Jpeg:
    case BitmapCompression::Png:
        result.embedded = embeddedIn(header, fileLength);
        if (result.embedded.offset + result.embedded.size > fileLength)
            return failed(result, PreviewError::TruncatedPixels);
        return result;
    case BitmapCompression::Other: return failed(result, PreviewError::Unsupported);
    default: break;
    }
    if (header.bitsPerPixel > 32) return failed(result, PreviewError::Unsupported);
    // Rows as they are must all be there; run-length data is checked as it is decoded.
    if (!header.compressedByRunLength() && header.pixelOffset + header.uncompressedPixelBytes() > fileLength)
        return failed(result, PreviewError::TruncatedPixels);

    std::vector<std::uint32_t> palette = detail::readPalette(header, reader.head());
    // An empty palette is normal for packed pixels, so it is a failure only where the depth calls
    // for one.
    if (header.hasPalette() && palette.empty()) return failed(result, PreviewError::TruncatedPixels);
    const detail::PixelDecoder decoder(header, std::move(palette));

    PreviewPixels& preview = result.preview;
    // A limit of 0 is raised to 1, so that a picture with pixels cannot get an empty preview.
    maxWidth = std::max<std::uint32_t>(maxWidth, 1);
    maxHeight = std::max<std::uint32_t>(maxHeight, 1);
    if (sizing == PreviewSizing::Proportions) {
        const PictureFit fit = fitInBox(header.width, header.height, maxWidth, maxHeight);
        preview.width = fit.width;
        preview.height = fit.height;
    } else {
        // Each side is limited alone and never enlarged: an 800 x 600 picture within 200 x 1000
        // becomes 200 x 600, losing its proportions.
        preview.width = std::min(maxWidth, header.width);
        preview.height = std::min(maxHeight, header.height);
    }
    // Zero is a fully transparent pixel, the state of whatever the reader does not write.
    preview.pixels.assign(std::size_t{preview.width} * preview.height, 0);
    const PreviewError error = header.compressedByRunLength()
                                   ? detail::previewRunLength(reader, header, decoder, preview)
                                   : detail::previewUncompressed(reader, header, decoder, preview);
    if (error != PreviewError::None) {
        // Rows finished before the failure are dropped, so an error never comes with a partial
        // picture.
        result.preview = PreviewPixels{};
        return failed(result, error);
    }
    preview.hasAlpha = anyTranslucent(preview.pixels);
    return result;
}

}  // namespace velmic
