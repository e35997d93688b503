/*
 * Gives a dialog of fixed size that centres itself whenever it is shown and closes by its button
 * but not by the cancel key. A derived window passes its caption and size to the constructor, then
 * calls addOkButton(), whose click reaches Button1Click().
 */
#include "info_window.h"

#include "fonts.h"
#include "info_window_texts.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace velmic {

InfoWindow::InfoWindow(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setFont(formFont());
    setFixedSize(clientSize);
}

void InfoWindow::setVisible(bool visible) {
    if (visible) {
        // The frame is centred, so the platform window must exist to know it.
        create();
        const QScreen* target = parentWidget() ? parentWidget()->screen() : screen();
        // With margins of 30 above and 1 elsewhere, a 447 x 241 client gives a 449 x 272 frame.
        QRect frame = QRect(QPoint(), size()).marginsAdded(windowHandle()->frameMargins());
        frame.moveCenter(target->geometry().center());
        // For a top-level window move() places the frame's corner, not the client area's.
        move(frame.topLeft());
    }
    QDialog::setVisible(visible);
}

QPushButton* InfoWindow::addOkButton(const QRect& rect) {
    auto* button = new QPushButton(QString::fromUtf8(texts::kOkButton), this);
    button->setObjectName(QStringLiteral("Button1"));
    button->setGeometry(rect);
    button->setDefault(true);
    button->setFocus();
    connect(button, &QPushButton::clicked, this, &InfoWindow::Button1Click);
    return button;
}

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    // Stopping here keeps QDialog from rejecting on Escape; other keys, such as Enter for the
    // default button, go on to it.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoWindow::Button1Click() { close(); }

}  // namespace velmic
