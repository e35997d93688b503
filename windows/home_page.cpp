#include "home_page.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmic {

// Reserved example domains: the program has no real web site or mailbox.
QString homePageAddress() { return QStringLiteral("https://velmic.example.org"); }
QString rightsNotice() { return QStringLiteral("(C) 2003 Velmic developers"); }
QString contactAddress() { return QStringLiteral("velmic@example.org"); }

void DesktopUrlOpener::openUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace velmic
