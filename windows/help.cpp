/*
 * Builds the whole help window in its constructor: a title, a line and three steps for hiding, the
 * same with two steps for recovering, then the closing button. Every position is written out in
 * pixels within the 447 x 241 client area, so a longer text needs its rectangle changed by hand.
 */
#include "help.h"

#include "fonts.h"
#include "window_parts.h"

#include <QLabel>

using namespace velmic;

TFormHelp::TFormHelp(QWidget* parent) : InfoWindow(QStringLiteral("FormHelp"), QSize(447, 241), parent) {
    const QFont font = labelFont(14);

    QLabel* hidingTitle = addLabel(*this, "Label2", QStringLiteral("加密步骤："), QRect(10, 5, 75, 17), font);
    setTextColour(*hidingTitle, kPurple);
    // Runs from -4 to 496, past both edges of the 447 pixel client area.
    addLine(*this, "Panel1", QRect(-4, 24, 500, 2));
    addLabel(*this, "Label3", QStringLiteral("1.点击Carrier...按钮，打开一个BMP文件"), QRect(64, 34, 263, 17), font);
    // Fits left of the steps, which start at 64.
    addIcon(*this, "Image1", QPoint(10, 50));
    addLabel(*this, "Label4", QStringLiteral("2.点击Message...按钮，打开欲加密的任何文件"), QRect(64, 56, 300, 17),
             font);
    addLabel(*this, "Label5", QStringLiteral("3.点击Run按钮，输入加密后的文件名并进行加密。"), QRect(64, 78, 337, 17),
             font);

    QLabel* recoveryTitle = addLabel(*this, "Label1", QStringLiteral("解密步骤："), QRect(10, 117, 75, 17), font);
    setTextColour(*recoveryTitle, kTeal);
    addLine(*this, "Panel2", QRect(0, 136, 500, 2));
    addLabel(*this, "Label6", QStringLiteral("1.点击Carrier...按钮，打开一个含有加密信息的BMP文件"),
             QRect(64, 143, 368, 17), font);
    addLabel(*this, "Label7", QStringLiteral("2.点击Run按钮，输入解密后的文件名并进行解密。"), QRect(64, 167, 337, 17),
             font);

    addOkButton(QRect(192, 201, 75, 25));
}
