// The two ways pixels are stored: rows as they are, and run-length codes.
// Each fills a preview whose size is already set.
#pragma once

#include "bitmap/bitmap_header.h"
#include "bitmap/bitmap_preview.h"
#include "forward_reader.h"
#include "pixel_decoder.h"

namespace velmic::detail {

// The sampled rows, read where they are stored; the file was found long
// enough for every row.
PreviewError previewUncompressed(ForwardReader& reader, const BitmapHeader& header, const PixelDecoder& decoder,
                                 PreviewPixels& preview);

// The whole run-length data decoded in one pass; pixels its codes pass
// over are transparent.
PreviewError previewRunLength(ForwardReader& reader, const BitmapHeader& header, const PixelDecoder& decoder,
                              PreviewPixels& preview);

}  // namespace velmic::detail
