// A file dialog's filter in the form the common dialogs take.
#pragma once

#include <string>

namespace velmic {

// filter lists entries joined by ";;", each a name followed by its patterns
// in brackets ("Bitmaps (*.bmp)"), or patterns alone. The result holds, for
// each entry, the text shown and the patterns joined by ";", every string
// ended by a null character and the whole by one more; empty for an empty
// filter, which shows every file.
std::wstring commonDialogFilter(const std::string& filter);

}  // namespace velmic
