/*
 * Averages picture pixels into one preview row. The picture's columns are cut into spans, one per
 * preview pixel; the add methods walk the spans their pixels touch and collect sums, and finish
 * turns the sums into colours and clears them for the next row. Any number of picture rows may be
 * added before finish. The add methods need x + count to stay within the picture's width, since
 * nothing else stops the walk.
 */
#include "preview_accumulator.h"

#include <algorithm>

namespace velmic::detail {
namespace {

// Adding half the count rounds to the nearest: 7 over 2 gives (7 + 1) / 2 = 4. count must not be
// 0.
std::uint64_t roundedQuotient(std::uint64_t sum, std::uint64_t count) { return (sum + count / 2) / count; }

}  // namespace

PreviewAccumulator::PreviewAccumulator(std::uint32_t pictureWidth, std::uint32_t previewWidth, bool withAlpha)
    : m_spanStarts(std::size_t{previewWidth} + 1), m_sums(previewWidth), m_withAlpha(withAlpha) {
    // Ten columns in 4 spans start at 0, 2, 5 and 7; the extra entry, 10, ends the last span.
    for (std::uint32_t span = 0; span <= previewWidth; ++span)
        m_spanStarts[span] = static_cast<std::uint32_t>(std::uint64_t{span} * pictureWidth / previewWidth);
}

std::uint32_t PreviewAccumulator::spanOf(std::uint32_t x) const {
    // Finds the first start beyond x and steps back one: with starts 0, 2, 5, 7, 10, column 5
    // finds 7 and gives span 2.
    const auto after = std::upper_bound(m_spanStarts.begin(), m_spanStarts.end(), x);
    return static_cast<std::uint32_t>(after - m_spanStarts.begin() - 1);
}

void PreviewAccumulator::add(Sums& sums, std::uint32_t colour, std::uint64_t times) const {
    const std::uint64_t red = colour >> 16 & 0xFF;
    const std::uint64_t green = colour >> 8 & 0xFF;
    const std::uint64_t blue = colour & 0xFF;
    sums.red += red * times;
    sums.green += green * times;
    sums.blue += blue * times;
    sums.count += times;
    if (!m_withAlpha) return;
    const std::uint64_t alpha = colour >> 24;
    sums.alpha += alpha * times;
    sums.weightedRed += red * alpha * times;
    sums.weightedGreen += green * alpha * times;
    sums.weightedBlue += blue * alpha * times;
}

void PreviewAccumulator::addPixels(std::uint32_t x, const std::uint32_t* colours, std::uint32_t count) {
    const std::uint32_t end = x + count;
    for (std::uint32_t span = spanOf(x); x < end; ++span) {
        const std::uint32_t spanEnd = std::min(m_spanStarts[span + 1], end);
        Sums& sums = m_sums[span];
        if (m_withAlpha) {
            for (; x < spanEnd; ++x) add(sums, *colours++, 1);
            continue;
        }
        // The common case kept tight: opaque colours summed in registers.
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        sums.count += spanEnd - x;
        for (; x < spanEnd; ++x) {
            const std::uint32_t colour = *colours++;
            red += colour >> 16 & 0xFF;
            green += colour >> 8 & 0xFF;
            blue += colour & 0xFF;
        }
        sums.red += red;
        sums.green += green;
        sums.blue += blue;
    }
}

// Takes blue, green and red bytes directly, without decoding. It sums no alpha, so it suits only
// an accumulator made without alpha.
void PreviewAccumulator::addStoredPixels(std::uint32_t x, const std::uint8_t* bytes, std::uint32_t count,
                                         unsigned step) {
    const std::uint32_t end = x + count;
    for (std::uint32_t span = spanOf(x); x < end; ++span) {
        const std::uint32_t spanEnd = std::min(m_spanStarts[span + 1], end);
        Sums& sums = m_sums[span];
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        sums.count += spanEnd - x;
        for (; x < spanEnd; ++x, bytes += step) {
            blue += bytes[0];
            green += bytes[1];
            red += bytes[2];
        }
        sums.red += red;
        sums.green += green;
        sums.blue += blue;
    }
}

void PreviewAccumulator::addRun(std::uint32_t x, std::uint32_t count, std::uint32_t colour) {
    const std::uint32_t end = x + count;
    for (std::uint32_t span = spanOf(x); x < end; ++span) {
        const std::uint32_t spanEnd = std::min(m_spanStarts[span + 1], end);
        // A run costs one step per span it touches, however many pixels it has.
        add(m_sums[span], colour, spanEnd - x);
        x = spanEnd;
    }
}

void PreviewAccumulator::finish(std::uint32_t* row) {
    for (std::size_t span = 0; span < m_sums.size(); ++span) {
        const Sums& sums = m_sums[span];
        std::uint64_t alpha = 0xFF;
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        // A span that received no pixels comes out opaque black.
        if (sums.count > 0) {
            red = roundedQuotient(sums.red, sums.count);
            green = roundedQuotient(sums.green, sums.count);
            blue = roundedQuotient(sums.blue, sums.count);
            if (m_withAlpha) alpha = roundedQuotient(sums.alpha, sums.count);
        }
        // Weighting by alpha keeps the colour of clear pixels out of the average: one opaque red
        // and one clear blue pixel give pure red with alpha 128, not purple. If all are clear the
        // alpha sum is 0, and the plain averages stand instead of a division by zero.
        if (m_withAlpha && sums.alpha > 0) {
            red = roundedQuotient(sums.weightedRed, sums.alpha);
            green = roundedQuotient(sums.weightedGreen, sums.alpha);
            blue = roundedQuotient(sums.weightedBlue, sums.alpha);
        }
        row[span] = static_cast<std::uint32_t>(alpha << 24 | red << 16 | green << 8 | blue);
        m_sums[span] = Sums{};
    }
}

}  // namespace velmic::detail
