// What a drag brings to the window: one local file, or nothing it takes.
#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace velmic {

// The one file a drag carries, when it carries exactly one URL, that URL
// names a local file, and the file is there and is no folder. Looks at the
// file system once, as the file manager the drag came from just did.
std::optional<QString> droppedFile(const QMimeData& data);

}  // namespace velmic
