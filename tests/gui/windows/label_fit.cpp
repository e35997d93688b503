/*
 * Checks a label's width against its size hint, then its place in the window, and reports only the
 * first failure.
 */
#include "label_fit.h"

#include <QLabel>

namespace velmic::test {

QString labelClipping(const QLabel& label, const QWidget& window) {
    const int needed = label.sizeHint().width();
    if (label.width() < needed) {
        return QStringLiteral("%1 is %2 pixels wide, its text needs %3")
            .arg(label.objectName())
            .arg(label.width())
            .arg(needed);
    }
    // geometry() is relative to the label's parent, so the label must sit directly in window.
    if (!window.rect().contains(label.geometry())) {
        return QStringLiteral("%1 reaches out of the window").arg(label.objectName());
    }
    return {};
}

}  // namespace velmic::test
