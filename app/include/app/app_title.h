#pragma once

#include <QString>

namespace velmic {

// The application's title, which captions message and error boxes: the
// program file's name without its folder, cut before its first ".", with
// every character after the first in lower case.
QString applicationTitle(const QString& programPath);

}  // namespace velmic
