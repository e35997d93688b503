// Which stored rows make each preview row: the picture's rows split into as
// many bands as the preview is high, and a few rows spread evenly over each
// band, listed in the order the file stores them.
#pragma once

#include <cstdint>
#include <vector>

namespace velmic::detail {

struct SampledRow {
    std::uint32_t storedRow;   // 0 is the first row in the file
    std::uint32_t previewRow;  // 0 is the top
};

// Rows sampled for a preview previewHeight high (at most pictureHeight) of a
// picture stored bottom-up unless topDown, at most perPreviewRow a row, by
// rising stored row. The rows of one preview row come together.
std::vector<SampledRow> sampleRows(std::uint32_t pictureHeight, std::uint32_t previewHeight, bool topDown,
                                   std::uint32_t perPreviewRow);

// Whether the next entry belongs to another preview row than entry does.
inline bool endsPreviewRow(const std::vector<SampledRow>& rows, std::size_t entry) {
    return entry + 1 == rows.size() || rows[entry + 1].previewRow != rows[entry].previewRow;
}

}  // namespace velmic::detail
