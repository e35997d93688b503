#include "app/dropped_file.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace velmic {

std::optional<QString> droppedFile(const QMimeData& data) {
    if (!data.hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    const QString name = urls.first().toLocalFile();
    if (name.isEmpty() || !QFileInfo(name).isFile()) return std::nullopt;
    return name;
}

bool namesBitmap(const QString& fileName) {
    return QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

}  // namespace velmic
