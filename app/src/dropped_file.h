// What a drag brings to the window: one local file, or nothing it takes.
#pragma once

#include <QString>
#include <optional>

class QMimeData;

namespace velmic {

// The one file a drag carries, when the window's rules take what it carries
// (MainWindowCore::droppedItem): one URL alone, naming a local file that is
// there and is no folder. Looks at the file system once, as the file
// manager the drag came from just did.
std::optional<QString> droppedFile(const QMimeData& data);

}  // namespace velmic
