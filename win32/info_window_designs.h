// The About and Help windows: what they show and where.
#pragma once

#include "win32/info_window.h"

namespace velmic {

InfoWindowDesign aboutWindowDesign();
InfoWindowDesign helpWindowDesign();

}  // namespace velmic
