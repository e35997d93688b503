/*
 * Finds the dialog now on screen among the application's top-level widgets, and builds the info
 * windows from the same names that the data rows supply.
 */
#include "shown_windows.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "app/about.h"
#include "app/help.h"

namespace velmic::test {

QDialog* openDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // A dialog that is hidden but not destroyed is still a top-level widget, so visibility
        // decides.
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

void addInfoWindowRows() {
    QTest::addColumn<QString>("which");
    QTest::newRow("about") << "about";
    QTest::newRow("help") << "help";
}

std::unique_ptr<InfoWindow> makeInfoWindow(const QString& which, UrlOpener& opener) {
    // Every name other than "about" gives Help.
    if (which == "about") return std::make_unique<TFormAbout>(opener);
    return std::make_unique<TFormHelp>();
}

}  // namespace velmic::test
