#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// Building blocks shared by the About and Help windows: their colours and
// the few kinds of control they are made of, placed at fixed positions.
// Their fonts are in fonts.h.
namespace velmic {

constexpr QRgb kTeal = 0x008080;
constexpr QRgb kPurple = 0x800080;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;

// Places a label with its top-left corner fixed. The size is the designed one
// unless the text needs more: the designed sizes fit the original faces, and a
// substitute face must not clip the text.
void placeLabel(QLabel& label, const QRect& designRect, const QFont& font);
QLabel* addLabel(QWidget& parent, const char* name, const QString& text, const QRect& designRect, const QFont& font);
void setTextColour(QWidget& widget, QRgb colour);

// A two-pixel lowered line dividing a window.
QFrame* addLine(QWidget& parent, const char* name, const QRect& rect);

// The program icon at its own size, 32 x 32.
QLabel* addIcon(QWidget& parent, const char* name, QPoint topLeft);

}  // namespace velmic
