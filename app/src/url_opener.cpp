/*
 * Parses an address as a QUrl and hands it to the desktop.
 */
#include "app/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmic {

void DesktopUrlOpener::openUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace velmic
