/*
 * Cuts the picture into one band of rows per preview row, picks evenly spaced rows from each, and
 * sorts the picks by stored position so that a reader only has to move forward.
 */
#include "row_sampling.h"

#include <algorithm>

namespace velmic::detail {

std::vector<SampledRow> sampleRows(std::uint32_t pictureHeight, std::uint32_t previewHeight, bool topDown,
                                   std::uint32_t perPreviewRow) {
    std::vector<SampledRow> rows;
    rows.reserve(std::size_t{previewHeight} * perPreviewRow);
    for (std::uint32_t previewRow = 0; previewRow < previewHeight; ++previewRow) {
        // Neighbouring bands share a bound, so they neither overlap nor leave gaps: 10 rows for a
        // preview of 3 give bands of 3, 3 and 4.
        const std::uint64_t first = std::uint64_t{previewRow} * pictureHeight / previewHeight;
        const std::uint64_t band = std::uint64_t{previewRow + 1} * pictureHeight / previewHeight - first;
        const std::uint64_t samples = std::min<std::uint64_t>(perPreviewRow, band);
        for (std::uint64_t i = 0; i < samples; ++i) {
            // The middle of each of samples equal parts of the band.
            const auto pictureRow = static_cast<std::uint32_t>(first + (2 * i + 1) * band / (2 * samples));
            const std::uint32_t storedRow = topDown ? pictureRow : pictureHeight - 1 - pictureRow;
            rows.push_back({storedRow, previewRow});
        }
    }
    // A bottom-up picture leaves the loop in falling stored order.
    std::sort(rows.begin(), rows.end(),
              [](const SampledRow& a, const SampledRow& b) { return a.storedRow < b.storedRow; });
    return rows;
}

}  // namespace velmic::detail
