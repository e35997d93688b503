#pragma once

#include <QLabel>

class QMouseEvent;

namespace velmic {

// A label that reports clicks and every mouse move over it, even with no button
// held, and keeps those moves to itself instead of passing them to its window.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent);

signals:
    // A left press and release both on the label.
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

}  // namespace velmic
