// A picture with see-through pixels made opaque over the background it is
// drawn on: the system's drawing calls take no alpha.
#pragma once

#include <windows.h>

#include "bitmap/bitmap_preview.h"

namespace velmic {

// Each pixel mixed with background by its alpha; the picture is then opaque.
void flattenOnto(PreviewPixels& picture, COLORREF background);

}  // namespace velmic
