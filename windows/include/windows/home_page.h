// The home page and the About window's lines that name the program, its
// version and its maker. Texts in UTF-8.
#pragma once

#include <string>

namespace velmic {

// The maker's home page. The address is also the caption of the main
// window's home-page menu item and of the About window's link, and both
// open it, so every place that shows or opens it asks here.
std::string homePageAddress();

// "Version " and the program's version.
std::string aboutVersionLine();
// "Email: " and the maker's contact address.
std::string aboutEmailLine();

}  // namespace velmic
