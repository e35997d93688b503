#include "app/app_title.h"

#include <algorithm>

namespace velmic {

QString applicationTitle(const QString& programPath) {
    // Both separators count: a path may come from either kind of system.
    const qsizetype slash = std::max(programPath.lastIndexOf('/'), programPath.lastIndexOf('\\'));
    QString name = programPath.mid(slash + 1);
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace velmic
