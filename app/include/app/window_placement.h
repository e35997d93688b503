#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmic {

// Where a client area of clientSize goes so that its frame, the client area
// with frameExtents around it, is centred on screen. An odd pixel left over
// goes to the right and bottom.
QPoint centredClientPosition(const QRect& screen, QSize clientSize, const QMargins& frameExtents);

// Centres window, frame included, on the whole of its screen each time it is
// shown. The frame is measured and the window placed before it is mapped, so
// it appears in its place without a jump; while it stays open it is left
// wherever the user moves it. Under Wayland, where the compositor alone
// places windows, nothing is done.
void centreOnEveryShow(QWidget& window);

}  // namespace velmic
