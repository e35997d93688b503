// Where a picture goes in a box that shows it whole: at its own size when it
// fits, otherwise at the largest size with its own proportions, in the middle
// of the box. The picture dialogs' preview pane reads and draws by it; the
// main window's previews keep a sizing table of their own.
#pragma once

#include <cstdint>

namespace velmic {

struct PictureFit {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A side never shrinks below 1 pixel; an empty picture or box gives an
// empty fit.
PictureFit fitInBox(std::uint32_t width, std::uint32_t height, std::uint32_t boxWidth, std::uint32_t boxHeight);

}  // namespace velmic
