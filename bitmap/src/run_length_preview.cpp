#include <algorithm>
#include <array>
#include <memory>

#include "preview_accumulator.h"
#include "preview_readers.h"
#include "row_sampling.h"

namespace velmic::detail {
namespace {

// Pixels that the codes pass over show what lies behind the picture.
constexpr std::uint32_t kUndefined = 0x00000000;
constexpr std::size_t kCodesAtATime = 65536;

// Escape codes, which follow a 0 byte.
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

// The run-length data, one byte at a time, from the pixel offset to the end of the file.
class CodeReader {
public:
    CodeReader(ForwardReader& reader, std::int64_t offset) : m_reader(reader), m_offset(offset) {}

    bool failed() const { return m_failed; }
    // The next byte; false at the end of the file or on a read error.
    bool next(std::uint8_t& byte) {
        if (m_at == m_end && !refill()) return false;
        byte = m_buffer[m_at++];
        return true;
    }

private:
    bool refill() {
        const std::int64_t got = m_reader.readAt(m_offset, m_buffer.data(), m_buffer.size());
        if (got < 0) m_failed = true;
        if (got <= 0) return false;
        m_offset += got;
        m_at = 0;
        m_end = static_cast<std::size_t>(got);
        return true;
    }

    ForwardReader& m_reader;
    std::int64_t m_offset;
    std::array<std::uint8_t, kCodesAtATime> m_buffer{};
    std::size_t m_at = 0;
    std::size_t m_end = 0;
    bool m_failed = false;
};

class RunLengthDecoder {
public:
    RunLengthDecoder(ForwardReader& reader, const BitmapHeader& header, const PixelDecoder& decoder,
                     PreviewPixels& preview)
        : m_codes(reader, header.pixelOffset),
          m_header(header),
          m_decoder(decoder),
          m_preview(preview),
          m_rows(sampleRows(header.height, preview.height, false, kSampledRowsPerPreviewRow)),
          m_accumulator(header.width, preview.width, true),
          m_fourBits(header.compression == BitmapCompression::Rle4) {}

    PreviewError run() {
        while (m_y < m_header.height) {
            std::uint8_t count = 0;
            std::uint8_t value = 0;
            if (!m_codes.next(count) || !m_codes.next(value)) return endOfData();
            PreviewError error = PreviewError::None;
            if (count > 0) {
                error = repeat(count, value);
            } else if (value == kEndOfLine) {
                endRow();
            } else if (value == kEndOfBitmap) {
                moveTo(0, m_header.height);
            } else if (value == kDelta) {
                error = delta();
            } else {
                error = absolute(value);
            }
            if (error != PreviewError::None) return error;
        }
        return PreviewError::None;
    }

private:
    // The data may stop once the last row is full, without its end codes.
    PreviewError endOfData() {
        if (m_codes.failed()) return PreviewError::ReadError;
        if (m_y + 1 != m_header.height || m_x != m_header.width) return PreviewError::TruncatedPixels;
        endRow();
        return PreviewError::None;
    }
    bool rowSampled() const { return m_next < m_rows.size() && m_rows[m_next].storedRow == m_y; }
    bool fits(std::uint32_t count) const { return count <= m_header.width - m_x; }
    // Writers that pad rows to a whole number of bytes or words let runs
    // reach past the row's end; the pixels there are dropped, as common
    // readers drop them.
    std::uint32_t shownOf(std::uint32_t count) const { return std::min(count, m_header.width - m_x); }

    void emit(const std::uint32_t* colours, std::uint32_t count) {
        if (rowSampled() && count > 0) m_accumulator.addPixels(m_x, colours, count);
        m_x += count;
    }
    // Pixels of a row no preview row samples are passed over, not coloured.
    bool skipped(std::uint32_t count) {
        if (rowSampled()) return false;
        m_x += count;
        return true;
    }
    void emitRun(std::uint32_t count, std::uint32_t colour) {
        if (rowSampled() && count > 0) m_accumulator.addRun(m_x, count, colour);
        m_x += count;
    }
    std::uint32_t nibbleColour(std::uint8_t byte, std::uint32_t pixel) const {
        return m_decoder.paletteColour(pixel % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }

    // A sampled row is complete: it joins its preview row, which is written
    // once its last sampled row is in.
    void completeSampledRow() {
        if (endsPreviewRow(m_rows, m_next))
            m_accumulator.finish(m_preview.pixels.data() + std::size_t{m_rows[m_next].previewRow} * m_preview.width);
        ++m_next;
    }

    void endRow() {
        emitRun(m_header.width - m_x, kUndefined);
        if (rowSampled()) completeSampledRow();
        m_x = 0;
        ++m_y;
    }

    // Goes on at (x, y) further down, the pixels between left undefined.
    void moveTo(std::uint32_t x, std::uint32_t y) {
        if (y == m_y) return emitRun(x - m_x, kUndefined);
        endRow();
        while (m_next < m_rows.size() && m_rows[m_next].storedRow < y) {
            m_accumulator.addRun(0, m_header.width, kUndefined);
            completeSampledRow();
        }
        m_y = y;
        if (m_y < m_header.height) emitRun(x, kUndefined);
    }

    PreviewError repeat(std::uint8_t count, std::uint8_t value) {
        const std::uint32_t shown = shownOf(count);
        if (!m_fourBits || value >> 4 == (value & 0x0F)) {
            emitRun(shown, m_decoder.paletteColour(m_fourBits ? value & 0x0F : value));
            return PreviewError::None;
        }
        if (skipped(shown)) return PreviewError::None;
        std::array<std::uint32_t, 255> colours;
        for (std::uint32_t i = 0; i < shown; ++i) colours[i] = nibbleColour(value, i);
        emit(colours.data(), shown);
        return PreviewError::None;
    }

    // count pixels given one by one, padded to a whole number of 16-bit words.
    PreviewError absolute(std::uint8_t count) {
        const std::uint32_t bytes = m_fourBits ? (count + 1u) / 2 : count;
        std::array<std::uint8_t, 256> stored;
        for (std::uint32_t i = 0; i < bytes + bytes % 2; ++i)
            if (!m_codes.next(stored[i])) return endOfData();
        const std::uint32_t shown = shownOf(count);
        if (skipped(shown)) return PreviewError::None;
        std::array<std::uint32_t, 255> colours;
        for (std::uint32_t i = 0; i < shown; ++i)
            colours[i] = m_fourBits ? nibbleColour(stored[i / 2], i) : m_decoder.paletteColour(stored[i]);
        emit(colours.data(), shown);
        return PreviewError::None;
    }

    PreviewError delta() {
        std::uint8_t right = 0;
        std::uint8_t up = 0;
        if (!m_codes.next(right) || !m_codes.next(up)) return endOfData();
        if (!fits(right) || up > m_header.height - m_y) return PreviewError::BadRunLength;
        moveTo(m_x + right, m_y + up);
        return PreviewError::None;
    }

    CodeReader m_codes;
    const BitmapHeader& m_header;
    const PixelDecoder& m_decoder;
    PreviewPixels& m_preview;
    std::vector<SampledRow> m_rows;
    PreviewAccumulator m_accumulator;
    bool m_fourBits;
    std::uint32_t m_x = 0;
    std::uint32_t m_y = 0;   // stored row: 0 is the bottom
    std::size_t m_next = 0;  // the first sampled row not yet complete
};

}  // namespace

PreviewError previewRunLength(ForwardReader& reader, const BitmapHeader& header, const PixelDecoder& decoder,
                              PreviewPixels& preview) {
    // Large: its code buffer stays off the stack.
    auto decoding = std::make_unique<RunLengthDecoder>(reader, header, decoder, preview);
    return decoding->run();
}

}  // namespace velmic::detail
