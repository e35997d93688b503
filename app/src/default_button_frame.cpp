#include "default_button_frame.h"

#include <QApplication>
#include <QPushButton>
#include <utility>

namespace velmic {

DefaultButtonFrame::DefaultButtonFrame(QWidget& window, std::function<QPushButton&(QWidget* focus)> enterButton)
    : m_window(window), m_enterButton(std::move(enterButton)) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (inWindow(now)) {
            follow(now);
        } else if (inWindow(old)) {
            // A button drops its frame when the focus leaves for another
            // window; the focus comes back to it, and so does the frame.
            follow(old);
        }
    });
    follow(inWindow(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr);
}

bool DefaultButtonFrame::inWindow(const QWidget* widget) const {
    return widget != nullptr && widget->window() == &m_window;
}

void DefaultButtonFrame::follow(QWidget* focus) {
    const QPushButton* framed = &m_enterButton(focus);
    for (QPushButton* button : m_window.findChildren<QPushButton*>()) {
        // Dialogs owned by the window keep their own default buttons.
        if (button->window() == &m_window) button->setDefault(button == framed);
    }
}

}  // namespace velmic
