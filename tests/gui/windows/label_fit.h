// Whether a label shows its whole text: the designed sizes fit the design's
// faces, and a label drawn in a stand-in face must grow rather than clip.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace velmic::test {

// What keeps label from showing all of its text inside window, or an empty
// text when nothing does.
QString labelClipping(const QLabel& label, const QWidget& window);

}  // namespace velmic::test
