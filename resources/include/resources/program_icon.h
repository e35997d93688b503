#pragma once

#include <QIcon>
#include <QPixmap>

namespace velmic {

// The program's own 32 x 32 icon in the 16 standard colours: the window and
// task-bar icon, and the first picture the main window shows.
QPixmap programIconPixmap();
// The window and task-bar icon: the design at 32 x 32 and enlarged by whole
// factors to 64, 128 and 256, so that a dock or switcher that shows it large
// picks a sharp image instead of stretching the small one.
QIcon programIcon();

}  // namespace velmic
