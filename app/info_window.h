#pragma once

#include <QDialog>

class QKeyEvent;
class QPushButton;

namespace velmic {

// A fixed-size information window with one "Ok" button. It lives as long as
// the program: closing it, by "Ok" or by the title-bar close box, only hides
// it, and it is shown modally again as the same object. Esc is ignored, so the
// window closes only through those two. It is centred on the screen each
// time it is shown.
class InfoWindow : public QDialog {
    Q_OBJECT
protected:
    InfoWindow(const QString& caption, QSize clientSize, QWidget* parent);

    // Adds `Button1`, the window's only control that takes the focus, so Enter
    // and Space press it.
    QPushButton* addOkButton(const QRect& rect);

    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void Button1Click();
};

}  // namespace velmic
