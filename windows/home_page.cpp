#include "home_page.h"

#include "info_window_texts.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmic {

QString homePageAddress() { return QString::fromUtf8(texts::kHomePageAddress); }

void DesktopUrlOpener::openUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

}  // namespace velmic
