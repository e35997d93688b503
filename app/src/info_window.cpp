#include "app/info_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "app/fonts.h"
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

InfoWindow::InfoWindow(const design::WindowDesign& design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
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
    }
    centreOnEveryShow(*this);
}

QWidget* InfoWindow::createControl(const design::ControlDesign& control) {
    switch (control.kind) {
    case design::ControlKind::Label: {
        // A label that opens its address reports clicks and the mouse's moves.
        QLabel* label = control.action == design::Action::OpenCaption ? new LinkLabel(text(control.caption), this)
                                                                      : new QLabel(text(control.caption), this);
        placeLabel(*label, control);
        return label;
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
    // "Ok", the window's only control that takes the focus, so Enter and
    // Space press it.
    auto* button = new QPushButton(text(control.caption), this);
    button->setGeometry(rectOf(control.rect));
    button->setDefault(true);
    button->setFocus();
    if (control.action == design::Action::Close)
        connect(button, &QPushButton::clicked, this, &InfoWindow::Button1Click);
    return button;
}

QWidget* InfoWindow::control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

void InfoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoWindow::Button1Click() { close(); }

void setTextColour(QWidget& widget, const design::Colour& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, QColor(colour.rgb()));
    widget.setPalette(palette);
}

}  // namespace velmic
