/*
 * Builds a preview of an uncompressed bitmap from a sample of its stored rows. Each sampled row is
 * read in chunks, turned into colours where needed and added to one accumulator, which is emptied
 * into the preview when a preview row's last sample is in. A failed or short read ends the work at
 * once, leaving later preview rows unwritten.
 */
#include <algorithm>
#include <vector>

#include "preview_accumulator.h"
#include "preview_readers.h"
#include "row_sampling.h"

namespace velmic::detail {
namespace {

// Pixels read and decoded at a time: a whole number of bytes at every
// depth, and few reads for a row of a wide picture.
constexpr std::uint32_t kPixelsAtATime = 65536;

}  // namespace

PreviewError previewUncompressed(ForwardReader& reader, const BitmapHeader& header, const PixelDecoder& decoder,
                                 PreviewPixels& preview) {
    const std::vector<SampledRow> rows =
        sampleRows(header.height, preview.height, header.topDown, kSampledRowsPerPreviewRow);
    PreviewAccumulator accumulator(header.width, preview.width, decoder.hasAlpha());
    const std::uint64_t bits = header.bitsPerPixel;
    // Holds one full chunk: 196608 bytes at 24 bits per pixel, 8192 at 1 bit.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kPixelsAtATime * bits / 8));
    std::vector<std::uint32_t> colours(kPixelsAtATime);

    for (std::size_t entry = 0; entry < rows.size(); ++entry) {
        const std::int64_t rowStart = header.pixelOffset + std::int64_t{rows[entry].storedRow} * header.rowStride;
        for (std::uint32_t x = 0; x < header.width; x += kPixelsAtATime) {
            const std::uint32_t count = std::min(kPixelsAtATime, header.width - x);
            // Rounded up for a last chunk that ends inside a byte: 10 pixels at 1 bit take 2
            // bytes. Row padding is not read.
            const auto size = static_cast<std::size_t>((count * bits + 7) / 8);
            const std::int64_t got =
                reader.readAt(rowStart + static_cast<std::int64_t>(x * bits / 8), bytes.data(), size);
            if (got < 0) return PreviewError::ReadError;
            // The file shrank since its length was measured.
            if (static_cast<std::size_t>(got) < size) return PreviewError::TruncatedPixels;
            // These pixels go to the accumulator straight from the read buffer, without passing
            // through colours.
            if (decoder.storedAsColourBytes()) {
                accumulator.addStoredPixels(x, bytes.data(), count, static_cast<unsigned>(bits / 8));
                continue;
            }
            decoder.decode(bytes.data(), count, colours.data());
            accumulator.addPixels(x, colours.data(), count);
        }
        if (endsPreviewRow(rows, entry))
            accumulator.finish(preview.pixels.data() + std::size_t{rows[entry].previewRow} * preview.width);
    }
    return PreviewError::None;
}

}  // namespace velmic::detail
