/*
 * Hands the number of URLs and a per-index file test to the window's drop rule, then returns the
 * local path at the index it picks.
 */
#include "dropped_file.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "window_core/main_window_core.h"

namespace velmic {

std::optional<QString> droppedFile(const QMimeData& data) {
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    const auto item = MainWindowCore::droppedItem(static_cast<std::size_t>(urls.size()), [&urls](std::size_t i) {
        const QUrl& url = urls.at(static_cast<qsizetype>(i));
        // isFile() follows symbolic links: a link to a folder fails.
        return url.isLocalFile() && !url.toLocalFile().isEmpty() && QFileInfo(url.toLocalFile()).isFile();
    });
    if (!item) return std::nullopt;
    return urls.at(static_cast<qsizetype>(*item)).toLocalFile();
}

}  // namespace velmic
