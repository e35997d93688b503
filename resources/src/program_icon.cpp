#include "resources/program_icon.h"

namespace velmic {

namespace {
const char* const kIconPath = ":/velmic/velmic_icon.xpm";
}  // namespace

QPixmap programIconPixmap() {
    // Force the reader: the file is XPM text whatever a content sniffer thinks.
    return QPixmap(QString::fromLatin1(kIconPath), "XPM");
}

QIcon programIcon() {
    const QPixmap design = programIconPixmap();
    QIcon icon;
    for (const int factor : {1, 2, 4, 8}) {
        // Each design pixel becomes a square of equal pixels.
        icon.addPixmap(design.scaled(design.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return icon;
}

}  // namespace velmic
