#include "app/info_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "app/fonts.h"
#include "app/url_opener.h"
#include "app/window_placement.h"
#include "link_label.h"
#include "resources/program_icon.h"

namespace velmic {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QRect rectOf(const design::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// The size is the designed one unless the text needs more: the designed
// sizes fit the original faces, and a face standing in must not clip it.
void placeLabel(QLabel& label, const design::ControlDesign& design) {
    if (design.font) label.setFont(fontOf(*design.font));
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setMargin(0);
    label.setIndent(0);
    const QRect designed = rectOf(design.rect);
    label.setGeometry(QRect(designed.topLeft(), designed.size().expandedTo(label.sizeHint())));
    if (design.colour) setTextColour(label, *design.colour);
}

}  // namespace

InfoWindow::InfoWindow(const design::WindowDesign& design, UrlOpener* opener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_opener(opener),
      m_core(design, *this) {
    setObjectName(text(design.name));
    setWindowTitle(text(design.caption));
    setWindowIcon(programIcon());
    setFont(fontOf(design.font));
    setFixedSize(design.client.width, design.client.height);
    for (const design::ControlDesign& control : design.controls) {
        QWidget* widget = createControl(control);
        widget->setObjectName(text(control.name));
        widget->setVisible(control.visible);
        widget->setEnabled(control.enabled);
        if (control.cursor == design::Cursor::PointingHand) widget->setCursor(Qt::PointingHandCursor);
    }
    // The one control that takes the focus, "Ok": Enter and Space press it.
    for (const std::string& name : design.focusOrder) {
        auto* button = findChild<QPushButton*>(text(name));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setDefault(true);
        button->setFocus();
    }
    // Every move over the window's background is heard, as over its link.
    setMouseTracking(true);
    centreOnEveryShow(*this);
}

QWidget* InfoWindow::createControl(const design::ControlDesign& control) {
    switch (control.kind) {
    case design::ControlKind::Label: {
        // A label that runs a handler reports clicks and the mouse's moves.
        if (control.action == design::Action::None) {
            auto* label = new QLabel(text(control.caption), this);
            placeLabel(*label, control);
            return label;
        }
        auto* link = new LinkLabel(text(control.caption), this);
        placeLabel(*link, control);
        connect(link, &LinkLabel::clicked, this, [this, action = control.action] { m_core.perform(action); });
        connect(link, &LinkLabel::mouseMoved, this, [this, name = control.name] { m_core.mouseMoved(name); });
        return link;
    }
    case design::ControlKind::LinePanel: {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(rectOf(control.rect));
        return line;
    }
    case design::ControlKind::Image: {
        // Sized to its picture, the program icon.
        auto* image = new QLabel(this);
        const QPixmap icon = programIconPixmap();
        if (control.picture == design::Picture::ProgramIcon) image->setPixmap(icon);
        image->setGeometry(QRect(rectOf(control.rect).topLeft(), icon.size()));
        return image;
    }
    case design::ControlKind::Button:
    case design::ControlKind::BitmapButton:
    case design::ControlKind::StatusBar: break;
    }
    auto* button = new QPushButton(text(control.caption), this);
    button->setGeometry(rectOf(control.rect));
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, action = control.action] { m_core.perform(action); });
    return button;
}

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    // Not QDialog's reject(): what Esc does is the rules'.
    if (event->matches(QKeySequence::Cancel)) {
        m_core.escapePressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Moves that other controls pass up to the window are over them, not over
// its background.
void InfoWindow::mouseMoveEvent(QMouseEvent* event) {
    const QWidget* over = childAt(event->position().toPoint());
    m_core.mouseMoved(over == nullptr ? std::string() : over->objectName().toStdString());
    QDialog::mouseMoveEvent(event);
}

void InfoWindow::closeWindow() { close(); }

void InfoWindow::openAddress(const std::string& address) {
    if (m_opener != nullptr) m_opener->openUrl(text(address));
}

void InfoWindow::setLabelColour(const std::string& name, const design::Colour& colour) {
    if (auto* label = findChild<QLabel*>(text(name))) setTextColour(*label, colour);
}

void setTextColour(QWidget& widget, const design::Colour& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, QColor(colour.rgb()));
    widget.setPalette(palette);
}

}  // namespace velmic
