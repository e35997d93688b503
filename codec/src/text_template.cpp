/*
 * Replaces %1 to %9 in a text with the matching values in one pass, so a % inside an inserted
 * value is never expanded.
 */
#include "codec/text_template.h"

namespace velmic {

std::string fillIn(const std::string& text, const std::vector<std::string>& values) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const bool placeholder = text[at] == '%' && next >= '1' && next <= '9';
        // A number without a value stays as written: given two values, %3 is copied through.
        if (placeholder && static_cast<std::size_t>(next - '1') < values.size()) {
            filled += values[static_cast<std::size_t>(next - '1')];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace velmic
