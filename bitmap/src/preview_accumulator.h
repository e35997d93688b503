// One preview row in the making: the picture's columns split into as many
// spans as the preview is wide, and the colours of the pixels that fall in
// each span summed over the sampled rows, until the row is finished as
// their averages.
#pragma once

#include <cstdint>
#include <vector>

namespace velmic::detail {

class PreviewAccumulator {
public:
    // withAlpha: average colours weighted by their opacity, so that a
    // transparent pixel gives its span no colour.
    PreviewAccumulator(std::uint32_t pictureWidth, std::uint32_t previewWidth, bool withAlpha);

    // count pixels of a row from column x on.
    void addPixels(std::uint32_t x, const std::uint32_t* colours, std::uint32_t count);
    // count opaque pixels from column x on, stored as blue, green and red
    // bytes, step bytes apart: the common 24- and 32-bit pictures, summed
    // without decoding them first.
    void addStoredPixels(std::uint32_t x, const std::uint8_t* bytes, std::uint32_t count, unsigned step);
    // count pixels of one colour from column x on.
    void addRun(std::uint32_t x, std::uint32_t count, std::uint32_t colour);
    // Writes the averages to row (the preview's width of pixels) and starts a new row.
    void finish(std::uint32_t* row);

private:
    struct Sums {
        std::uint64_t red = 0;
        std::uint64_t green = 0;
        std::uint64_t blue = 0;
        std::uint64_t alpha = 0;
        std::uint64_t weightedRed = 0;
        std::uint64_t weightedGreen = 0;
        std::uint64_t weightedBlue = 0;
        std::uint64_t count = 0;
    };
    void add(Sums& sums, std::uint32_t colour, std::uint64_t times) const;
    std::uint32_t spanOf(std::uint32_t x) const;

    std::vector<std::uint32_t> m_spanStarts;  // one more than the preview is wide
    std::vector<Sums> m_sums;
    bool m_withAlpha;
};

}  // namespace velmic::detail
