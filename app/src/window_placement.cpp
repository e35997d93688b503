#include "app/window_placement.h"

#include "frame_extents.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velmic {

QPoint centredClientPosition(const QRect& screen, QSize clientSize, const QMargins& frameExtents) {
    const QSize frame = clientSize.grownBy(frameExtents);
    // A frame larger than the screen keeps its title bar on it.
    const QPoint frameTopLeft(screen.x() + std::max(0, (screen.width() - frame.width()) / 2),
                              screen.y() + std::max(0, (screen.height() - frame.height()) / 2));
    return frameTopLeft + QPoint(frameExtents.left(), frameExtents.top());
}

namespace {

// Watches the widget for its shows, and its platform window for the moment
// between the widget's own show handling (a message box sizes itself there)
// and the mapping of the window.
class CentreOnShow final : public QObject {
public:
    explicit CentreOnShow(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (watched == &m_window) {
                // The platform window exists by now and may be a new one.
                if (QWindow* handle = m_window.windowHandle()) handle->installEventFilter(this);
            } else if (watched == m_window.windowHandle()) {
                place();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        QWindow& handle = *m_window.windowHandle();
        const QScreen* screen = handle.screen();
        if (screen == nullptr) return;
        const QPoint client = centredClientPosition(screen->geometry(), m_window.size(), frameExtents(handle));
        m_window.setGeometry(QRect(client, m_window.size()));
    }

    QWidget& m_window;
};

}  // namespace

void centreOnEveryShow(QWidget& window) {
    // A Wayland compositor places every window itself and tells a client
    // nothing of where: there is nothing to ask of it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
    new CentreOnShow(window);
}

}  // namespace velmic
