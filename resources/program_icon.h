#pragma once

#include <QIcon>
#include <QPixmap>

namespace velmic {

// The program's own 32 x 32 icon in the 16 standard colours: the window and
// task-bar icon, and the first picture the main window shows.
QIcon programIcon();
QPixmap programIconPixmap();

}  // namespace velmic
