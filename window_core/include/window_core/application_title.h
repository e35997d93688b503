// The application's title, which captions the message and error boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmic {

// The program file's name without its folder (either separator counts: a
// path may come from either kind of system), cut before its first ".",
// with every character after the first in lower case. Texts are UTF-8;
// lowerCase puts a text in lower case as the system's own text functions
// do.
std::string applicationTitle(std::string_view programPath,
                             const std::function<std::string(std::string_view)>& lowerCase);

}  // namespace velmic
