#include "icon_svg.h"

#include <cstdio>

namespace velmic {

// Each run of equal pixels along a row is one rectangle of its colour.
std::string makeIconSvg(const XpmImage& design) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
                  "shape-rendering=\"crispEdges\">\n",
                  design.width, design.height, design.width, design.height);
    std::string svg = line;
    for (int y = 0; y < design.height; ++y) {
        for (int x = 0; x < design.width;) {
            const std::uint32_t pixel = design.at(x, y);
            int run = 1;
            while (x + run < design.width && design.at(x + run, y) == pixel) ++run;
            // The design's colours are opaque or transparent, nothing between.
            if (pixel >> 24 != 0) {
                std::snprintf(line, sizeof line, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n",
                              x, y, run, static_cast<unsigned>(pixel & 0xFFFFFF));
                svg += line;
            }
            x += run;
        }
    }
    return svg + "</svg>\n";
}

}  // namespace velmic
