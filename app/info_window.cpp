/*
 * Builds what the information windows share: the derived constructor hands over caption and size,
 * lays out its own content and calls addOkButton, whose button leads to close().
 */
#include "app/info_window.h"

#include "app/fonts.h"
#include "app/window_placement.h"
#include "windows/info_window_texts.h"

#include "resources/program_icon.h"

#include <QKeyEvent>
#include <QPushButton>

namespace velmic {

InfoWindow::InfoWindow(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(caption);
    setWindowIcon(programIcon());
    setFont(formFont());
    setFixedSize(clientSize);
    centreOnEveryShow(*this);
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
    // QDialog would answer the cancel key with reject() and hide the window, so the key is
    // accepted here and goes no further.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoWindow::Button1Click() { close(); }

}  // namespace velmic
