// A Windows icon file (.ico) made from one design: the design itself with 4
// bits per pixel in the 16 standard colours and a transparency mask, as the
// window's icon, and larger 32-bit images for Explorer and the task bar,
// each enlarged by repeating whole pixels so the art stays sharp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xpm_image.h"

namespace velmic {

// The sizes the file holds, the design's own first.
std::vector<int> iconFileSizes(int designSize);

// The icon file's bytes, or nothing with error saying why: a design that is
// not square, or that uses a colour outside the 16 standard ones.
std::vector<std::uint8_t> makeIconFile(const XpmImage& design, std::string& error);

}  // namespace velmic
