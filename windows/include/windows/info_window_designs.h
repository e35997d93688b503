// The About and Help windows' designs (see window_design.h): shown
// modally, closed only by "Ok" (Button1, the one control that takes the
// focus) or the title bar's close box.
#pragma once

#include "windows/window_design.h"

namespace velmic {

// FormAbout: the program's name, version and maker, and the link to the
// home page (Label1), blue, turning red while the mouse is on it.
const design::WindowDesign& aboutWindowDesign();
// FormHelp: the steps for hiding and for recovering, in Chinese.
const design::WindowDesign& helpWindowDesign();

}  // namespace velmic
