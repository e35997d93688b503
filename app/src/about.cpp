#include "app/about.h"

#include <QMouseEvent>

#include "app/url_opener.h"
#include "link_label.h"
#include "windows/info_window_designs.h"

using namespace velmic;

namespace {

const design::ControlDesign& linkDesign() { return design::controlNamed(aboutWindowDesign(), "Label1"); }

}  // namespace

TFormAbout::TFormAbout(UrlOpener& opener, QWidget* parent)
    : InfoWindow(aboutWindowDesign(), parent), m_opener(opener), m_link(static_cast<LinkLabel*>(control("Label1"))) {
    setMouseTracking(true);
    connect(m_link, &LinkLabel::clicked, this, &TFormAbout::Label1Click);
    connect(m_link, &LinkLabel::mouseMoved, this, &TFormAbout::Label1MouseMove);
}

void TFormAbout::mouseMoveEvent(QMouseEvent* event) {
    // Moves that other controls pass up to the window are not over its
    // background and leave the link as it is.
    if (childAt(event->position().toPoint()) == nullptr) FormMouseMove();
    InfoWindow::mouseMoveEvent(event);
}

void TFormAbout::Label1Click() { m_opener.openUrl(m_link->text()); }

void TFormAbout::Label1MouseMove() { setTextColour(*m_link, *linkDesign().hotColour); }

void TFormAbout::FormMouseMove() { setTextColour(*m_link, *linkDesign().colour); }
