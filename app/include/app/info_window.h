#pragma once

#include <QDialog>

#include "windows/window_design.h"

class QKeyEvent;
class QPushButton;

namespace velmic {

// A fixed-size information window built by walking its design, with one "Ok"
// button. It lives as long as the program: closing it, by "Ok" or by the
// title-bar close box, only hides it, and it is shown modally again as the
// same object. Esc is ignored, so the window closes only through those two.
// It is centred on the screen each time it is shown.
class InfoWindow : public QDialog {
    Q_OBJECT
protected:
    InfoWindow(const design::WindowDesign& design, QWidget* parent);

    // The control made for the design's control of that name.
    QWidget* control(const char* name) const;

    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    void Button1Click();

private:
    QWidget* createControl(const design::ControlDesign& design);
};

// Sets the colour a label's text is drawn in.
void setTextColour(QWidget& widget, const design::Colour& colour);

}  // namespace velmic
