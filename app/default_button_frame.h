#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace velmic {

// Draws the default-button frame where Enter acts: on the button that has the
// focus, and on the window's default button while the focus is on a control
// that is not a button (a line panel, the status bar). While another window is
// active the frame stays where it was, ready for the focus to come back.
//
// The window owns it and must destroy it before its own widgets: as they are
// destroyed the focus moves off each, and the frame must not follow it among
// widgets that are already gone.
class DefaultButtonFrame final : public QObject {
public:
    DefaultButtonFrame(QWidget& window, QPushButton& defaultButton);

private:
    bool inWindow(const QWidget* widget) const;
    // Frames the button that Enter presses while focus has the focus.
    void follow(QWidget* focus);

    QWidget& m_window;
    QPushButton& m_defaultButton;
};

}  // namespace velmic
