#include "icon_svg.h"

#include <cstdio>
#include <map>

namespace velmic {

// Each colour is one path of the runs of its pixels along the rows.
std::string makeIconSvg(const XpmImage& design) {
    std::map<std::uint32_t, std::string> runs;
    for (int y = 0; y < design.height; ++y) {
        for (int x = 0; x < design.width;) {
            const std::uint32_t pixel = design.at(x, y);
            int end = x + 1;
            while (end < design.width && design.at(end, y) == pixel) ++end;
            if (pixel >> 24 != 0) {
                char run[48];
                std::snprintf(run, sizeof run, "M%d %dh%dv1h-%dz", x, y, end - x, end - x);
                runs[pixel & 0xFFFFFF] += run;
            }
            x = end;
        }
    }
    char header[200];
    std::snprintf(header, sizeof header,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" width=\"%d\" height=\"%d\" "
                  "shape-rendering=\"crispEdges\">\n",
                  design.width, design.height, design.width, design.height);
    std::string svg = header;
    for (const auto& [rgb, path] : runs) {
        char fill[40];
        std::snprintf(fill, sizeof fill, "<path fill=\"#%06x\" d=\"", static_cast<unsigned>(rgb));
        svg += fill + path + "\"/>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace velmic
