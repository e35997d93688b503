#pragma once

#include <QMargins>

class QWindow;

namespace velmic {

// The widths of the frame the window manager draws around the window: title
// bar and borders. On X11 the window manager is asked before the window is
// first mapped (_NET_REQUEST_FRAME_EXTENTS), so a window can be placed by its
// frame before it appears. Where no window manager answers, or the platform
// draws no frame (offscreen, Wayland), it is the frame Qt knows, usually none.
QMargins frameExtents(QWindow& window);

}  // namespace velmic
