#include "window_core/application_title.h"

namespace velmic {
namespace {

// The bytes of the UTF-8 character text starts with; a stray byte counts
// as one.
std::size_t firstCharacterLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    return length <= text.size() ? length : text.size();
}

}  // namespace

std::string applicationTitle(std::string_view programPath,
                             const std::function<std::string(std::string_view)>& lowerCase) {
    const std::size_t slash = programPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return {};
    const std::size_t first = firstCharacterLength(name);
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

}  // namespace velmic
