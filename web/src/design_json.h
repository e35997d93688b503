// The windows' designs (windows/window_design.h) as JSON, the form in which
// the page (page.js) is handed them to build its elements by.
#pragma once

#include <string>

#include "windows/window_design.h"

namespace velmic {

// The design with its enums by their names in the code ("BitmapButton",
// "Carrier") and its rectangles as [left, top, width, height].
std::string designJson(const design::WindowDesign& window);

}  // namespace velmic
