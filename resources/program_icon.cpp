#include "resources/program_icon.h"

namespace velmic {

namespace {
const char* const kIconPath = ":/velmic/velmic_icon.xpm";
}  // namespace

QPixmap programIconPixmap() {
    // Force the reader: the file is XPM text whatever a content sniffer thinks.
    return QPixmap(QString::fromLatin1(kIconPath), "XPM");
}

QIcon programIcon() { return QIcon(programIconPixmap()); }

}  // namespace velmic
