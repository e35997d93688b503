#include "windows/home_page.h"

#include "codec/text_template.h"
#include "windows/info_window_texts.h"

namespace velmic {

std::string homePageAddress() { return texts::kHomePageAddress; }

std::string aboutVersionLine() { return fillIn(texts::kVersionLine, {VELMIC_VERSION}); }

std::string aboutEmailLine() { return fillIn(texts::kEmailLine, {texts::kContactAddress}); }

}  // namespace velmic
