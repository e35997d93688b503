#include "dropped_file.h"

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

}  // namespace velmic
