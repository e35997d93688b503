/*
 * Builds the About box at fixed pixel positions and keeps one piece of changing state, the colour
 * of the link. The link's mouseMoved signal turns it red, the window's own mouseMoveEvent turns it
 * blue, and a click passes the link's text to the opener given at construction.
 */
#include "app/about.h"

#include "app/fonts.h"
#include "app/link_label.h"
#include "app/url_opener.h"
#include "app/window_parts.h"
#include "windows/home_page.h"
#include "windows/info_window_texts.h"

#include <QMouseEvent>

using namespace velmic;

// The opener is kept by reference, so it must outlive this window.
TFormAbout::TFormAbout(UrlOpener& opener, QWidget* parent)
    : InfoWindow(QString::fromUtf8(texts::kAboutCaption), QSize(325, 177), parent), m_opener(opener) {
    // Without tracking, Qt sends move events only while a button is held, and the link would stay
    // red after a plain hover.
    setMouseTracking(true);

    addIcon(*this, "Image1", QPoint(26, 42));
    QLabel* name =
        addLabel(*this, "LabelVelmic", QString::fromUtf8(texts::kProgramName), QRect(80, 8, 59, 24), labelFont(21));
    setTextColour(*name, kTeal);
    addLabel(*this, "Label2", QString::fromStdString(aboutVersionLine()), QRect(80, 37, 132, 19), labelFont(16));
    addLabel(*this, "Label3", QString::fromUtf8(texts::kRightsNotice), QRect(80, 58, 212, 19), labelFont(16));
    addLabel(*this, "Label4", QString::fromStdString(aboutEmailLine()), QRect(80, 80, 194, 19), labelFont(16));
    addLine(*this, "Panel2", QRect(0, 106, 400, 2));

    m_link = new LinkLabel(QString::fromStdString(homePageAddress()), this);
    m_link->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = labelFont(16);
    linkFont.setUnderline(true);
    placeLabel(*m_link, QRect(80, 110, 137, 19), linkFont);
    setTextColour(*m_link, kBlue);
    connect(m_link, &LinkLabel::clicked, this, &TFormAbout::Label1Click);
    connect(m_link, &LinkLabel::mouseMoved, this, &TFormAbout::Label1MouseMove);

    addOkButton(QRect(128, 145, 75, 25));
}

void TFormAbout::mouseMoveEvent(QMouseEvent* event) {
    // Moves that other controls pass up to the window are not over its
    // background and leave the link as it is.
    if (childAt(event->position().toPoint()) == nullptr) FormMouseMove();
    InfoWindow::mouseMoveEvent(event);
}

// The shown text is itself the address opened, so rewording the label changes where the click
// leads.
void TFormAbout::Label1Click() { m_opener.openUrl(m_link->text()); }

void TFormAbout::Label1MouseMove() { setTextColour(*m_link, kRed); }

void TFormAbout::FormMouseMove() { setTextColour(*m_link, kBlue); }
