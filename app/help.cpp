/*
 * Lays out two titled lists of steps at fixed pixel positions, each with a line under its title,
 * and ends with the Ok button of InfoWindow. No layout manager moves or widens anything, so a
 * changed text has to fit the rectangle given with it.
 */
#include "app/help.h"

#include "app/fonts.h"
#include "app/window_parts.h"
#include "windows/info_window_texts.h"

#include <QLabel>

using namespace velmic;

TFormHelp::TFormHelp(QWidget* parent) : InfoWindow(QString::fromUtf8(texts::kHelpCaption), QSize(447, 241), parent) {
    const QFont font = labelFont(14);

    QLabel* hidingTitle = addLabel(*this, "Label2", QString::fromUtf8(texts::kHidingTitle), QRect(10, 5, 75, 17), font);
    setTextColour(*hidingTitle, kPurple);
    // Runs from x = -4 to 496, past both sides of the 447-pixel client area, so the line reaches
    // from edge to edge.
    addLine(*this, "Panel1", QRect(-4, 24, 500, 2));
    addLabel(*this, "Label3", QString::fromUtf8(texts::kHidingStep1), QRect(64, 34, 263, 17), font);
    addIcon(*this, "Image1", QPoint(10, 50));
    addLabel(*this, "Label4", QString::fromUtf8(texts::kHidingStep2), QRect(64, 56, 300, 17), font);
    addLabel(*this, "Label5", QString::fromUtf8(texts::kHidingStep3), QRect(64, 78, 337, 17), font);

    QLabel* recoveryTitle =
        addLabel(*this, "Label1", QString::fromUtf8(texts::kRecoveryTitle), QRect(10, 117, 75, 17), font);
    setTextColour(*recoveryTitle, kTeal);
    addLine(*this, "Panel2", QRect(0, 136, 500, 2));
    addLabel(*this, "Label6", QString::fromUtf8(texts::kRecoveryStep1), QRect(64, 143, 368, 17), font);
    addLabel(*this, "Label7", QString::fromUtf8(texts::kRecoveryStep2), QRect(64, 167, 337, 17), font);

    addOkButton(QRect(192, 201, 75, 25));
}
