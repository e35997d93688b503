// Texts are whole sentences with numbered placeholders, filled in here.
#pragma once

#include <string>
#include <vector>

namespace velmic {

// text with %1 to %9 replaced by the values in order, in one pass: a value
// that itself holds "%2" (a file name may) is left as it is.
std::string fillIn(const std::string& text, const std::vector<std::string>& values);

}  // namespace velmic
