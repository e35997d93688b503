#pragma once

#include <QDialog>

#include "windows/info_window_core.h"
#include "windows/window_design.h"

class QKeyEvent;
class QMouseEvent;
class QPushButton;

namespace velmic {

class UrlOpener;

// A fixed-size information window built by walking its design, with one "Ok"
// button, whose presses and mouse moves go to its rules (InfoWindowCore).
// It lives as long as the program: closing it, by "Ok" or by the title-bar
// close box, only hides it, and it is shown modally again as the same
// object. Esc is ignored, so the window closes only through those two. It
// is centred on the screen each time it is shown.
class InfoWindow : public QDialog, private InfoWindowServices {
    Q_OBJECT
protected:
    // opener opens the addresses the window's links show; none: it has none.
    InfoWindow(const design::WindowDesign& design, UrlOpener* opener, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* createControl(const design::ControlDesign& design);

    void closeWindow() override;
    void openAddress(const std::string& address) override;
    void setLabelColour(const std::string& name, const design::Colour& colour) override;

    UrlOpener* m_opener;
    InfoWindowCore m_core;
};

// Sets the colour a label's text is drawn in.
void setTextColour(QWidget& widget, const design::Colour& colour);

}  // namespace velmic
