/*
 * Builds labels, lines and icons at fixed positions, without layouts. Each add function makes its
 * control a child of the given parent, which then owns it, and returns it for further changes.
 */
#include "app/window_parts.h"

#include "resources/program_icon.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace velmic {

void placeLabel(QLabel& label, const QRect& designRect, const QFont& font) {
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setMargin(0);
    label.setIndent(0);
    // Read after the font, margin and indent are set, as the hint depends on them. Width and
    // height grow separately: 100 x 20 with a hint of 120 x 16 gives 120 x 20.
    const QSize needed = label.sizeHint();
    label.setGeometry(QRect(designRect.topLeft(), designRect.size().expandedTo(needed)));
}

QLabel* addLabel(QWidget& parent, const char* name, const QString& text, const QRect& designRect, const QFont& font) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(name));
    placeLabel(*label, designRect, font);
    return label;
}

void setTextColour(QWidget& widget, QRgb colour) {
    QPalette palette = widget.palette();
    // QColor ignores the alpha of a QRgb, so 0x008080 is opaque.
    palette.setColor(QPalette::WindowText, QColor(colour));
    widget.setPalette(palette);
}

QFrame* addLine(QWidget& parent, const char* name, const QRect& rect) {
    auto* line = new QFrame(&parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(rect);
    return line;
}

QLabel* addIcon(QWidget& parent, const char* name, QPoint topLeft) {
    auto* image = new QLabel(&parent);
    image->setObjectName(QString::fromLatin1(name));
    const QPixmap icon = programIconPixmap();
    image->setPixmap(icon);
    image->setGeometry(QRect(topLeft, icon.size()));
    return image;
}

}  // namespace velmic
