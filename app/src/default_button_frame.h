#pragma once

#include <QObject>
#include <functional>

class QPushButton;
class QWidget;

namespace velmic {

// Draws the default-button frame where Enter acts: on the button enterButton
// names for the control that has the focus (the window's rule of which button
// Enter presses). While another window is active the frame stays where it
// was, ready for the focus to come back.
//
// The window owns it and must destroy it before its own widgets: as they are
// destroyed the focus moves off each, and the frame must not follow it among
// widgets that are already gone.
class DefaultButtonFrame final : public QObject {
public:
    // enterButton is asked with the window's control that has the focus, or
    // with nullptr when none has.
    DefaultButtonFrame(QWidget& window, std::function<QPushButton&(QWidget* focus)> enterButton);

private:
    bool inWindow(const QWidget* widget) const;
    // Frames the button that Enter presses while focus has the focus.
    void follow(QWidget* focus);

    QWidget& m_window;
    std::function<QPushButton&(QWidget* focus)> m_enterButton;
};

}  // namespace velmic
