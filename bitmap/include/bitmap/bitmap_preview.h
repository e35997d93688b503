// A preview of a BMP file at the size it is drawn, read without decoding
// the whole picture: an uncompressed picture gives only the rows the preview
// samples, a run-length one is decoded in one pass that keeps no row. The
// memory taken depends on the preview, never on the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/bitmap_header.h"
#include "files/file_io.h"

namespace velmic {

// How many stored rows an uncompressed picture gives each preview row, at
// most: enough to smooth stripes, few enough that a preview of a picture of
// any height reads a few hundred rows.
constexpr std::uint32_t kSampledRowsPerPreviewRow = 2;

struct PreviewPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // 0xAARRGGBB, not premultiplied, row by row from the top.
    std::vector<std::uint32_t> pixels;
    // Some pixel is not fully opaque.
    bool hasAlpha = false;
};

enum class PreviewError {
    None,
    ReadError,        // the file could not be read
    BadHeader,        // the headers cannot be accepted; headerError says why
    Unsupported,      // a kind this reader does not show, such as 64 bits or Huffman 1D
    TruncatedPixels,  // the pixel data ends before the headers say it does
    BadRunLength,     // a run-length delta that leaves the picture or its rows
};

// A picture held whole in another format inside the bitmap, left to a
// reader of that format.
struct EmbeddedPicture {
    BitmapCompression format = BitmapCompression::None;  // Jpeg or Png when there is one
    std::int64_t offset = 0;
    std::int64_t size = 0;
};

struct PreviewResult {
    PreviewError error = PreviewError::None;
    BitmapHeaderError headerError = BitmapHeaderError::None;
    BitmapHeader header;
    PreviewPixels preview;  // empty for an empty picture, and for an embedded one
    EmbeddedPicture embedded;
    bool ok() const { return error == PreviewError::None; }
};

// How a preview takes the size it is given.
enum class PreviewSizing {
    // min(maxWidth, width) x min(maxHeight, height): the caller has sized it
    // to the picture already.
    EachSide,
    // The size fitInBox gives the picture in a maxWidth x maxHeight box: its
    // own when it fits, otherwise the largest with its proportions.
    Proportions,
};

// Reads the bitmap in input, positioned at its start, into a preview of the
// size sizing says: at full size every pixel is the picture's own; smaller,
// each is the average of the pixels it covers in the rows sampled. maxWidth
// and maxHeight are at least 1.
PreviewResult readBitmapPreview(InputFile& input, std::uint32_t maxWidth, std::uint32_t maxHeight,
                                PreviewSizing sizing = PreviewSizing::EachSide);

}  // namespace velmic
