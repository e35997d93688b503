// The program icon as an SVG picture, for the page: one square of the
// picture's size for each pixel of the design, drawn with crisp edges, so
// it stays sharp at any size a browser or an installed web app shows it.
#pragma once

#include <string>

#include "xpm_image.h"

namespace velmic {

// The SVG text; transparent pixels are left out.
std::string makeIconSvg(const XpmImage& design);

}  // namespace velmic
