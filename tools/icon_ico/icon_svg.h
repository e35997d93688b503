// The program icon as an SVG picture, for the icon themes and the page: each
// pixel of the design a square of its own colour, drawn without
// anti-aliasing, so it stays as sharp as the design at any size a desktop,
// a browser or an installed web app shows it.
#pragma once

#include <string>

#include "xpm_image.h"

namespace velmic {

// The SVG text; transparent pixels are left out.
std::string makeIconSvg(const XpmImage& design);

}  // namespace velmic
