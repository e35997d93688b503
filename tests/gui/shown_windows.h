// What the checks under a real window system show and look for: the open
// dialog or box, and the About and Help windows by name.
#pragma once

#include <QString>
#include <memory>

class QDialog;

namespace velmic {
class InfoWindow;
class UrlOpener;
}  // namespace velmic

namespace velmic::test {

// The open modal dialog or box, if any.
QDialog* openDialog();

// A row for About and one for Help, in a column "which" of the running test's data.
void addInfoWindowRows();

// About or Help, as "which" names it.
std::unique_ptr<InfoWindow> makeInfoWindow(const QString& which, UrlOpener& opener);

}  // namespace velmic::test
