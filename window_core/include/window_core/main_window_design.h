// The main window's design (see windows/window_design.h for its shape):
// FormMain with its buttons, lines, previews, status bar and menu, as the
// window starts. The faces build it by walking this; the rules address its
// parts by the enums of window_services.h and focus_order.h, whose names
// here are the controls' names.
#pragma once

#include <string>

#include "window_core/focus_order.h"
#include "window_core/window_services.h"
#include "windows/window_design.h"

namespace velmic {

const design::WindowDesign& mainWindowDesign();

// The names of the controls the rules address.
std::string controlName(Preview preview);
std::string controlName(FocusStop stop);
// The action of the buttons and menu items whose enabled state the command
// sets: they are enabled and disabled together.
design::Action actionOf(Command command);

}  // namespace velmic
