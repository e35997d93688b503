// Icons read by the system's icon loader, as preview pixels.
#pragma once

#include <windows.h>

#include <string>

#include "window_core/picture_decoder.h"

namespace velmic {

// The first picture of the icon file fileName (UTF-8) at its own size;
// CannotOpen when the file cannot be opened, Invalid when it holds no icon.
DecodedPicture systemIconPixels(const std::string& fileName);

// The icon's pixels at its own size, transparency included.
DecodedPicture pixelsOfIcon(HICON icon);

}  // namespace velmic
