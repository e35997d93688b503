/*
 * Converts the path to UTF-8 for the two-argument overload and lends it Qt's lowercasing, which
 * also handles letters beyond ASCII.
 */
#include "app/app_title.h"

#include "window_core/application_title.h"

namespace velmic {

QString applicationTitle(const QString& programPath) {
    const std::string title = applicationTitle(programPath.toStdString(), [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    });
    return QString::fromStdString(title);
}

}  // namespace velmic
