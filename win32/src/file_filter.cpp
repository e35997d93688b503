#include "win32/file_filter.h"

#include <string_view>
#include <vector>

#include "files/utf16.h"

namespace velmic {
namespace {

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

// "*.bmp *.ico" as "*.bmp;*.ico".
std::string patternList(std::string_view patterns) {
    std::string joined;
    for (std::string_view pattern : split(patterns, " ")) {
        if (pattern.empty()) continue;
        if (!joined.empty()) joined += ';';
        joined += pattern;
    }
    return joined.empty() ? std::string("*") : joined;
}

}  // namespace

std::wstring commonDialogFilter(const std::string& filter) {
    std::wstring pairs;
    if (filter.empty()) return pairs;
    for (std::string_view entry : split(filter, ";;")) {
        if (entry.empty()) continue;
        const std::size_t open = entry.rfind('(');
        const bool named = open != std::string_view::npos && entry.back() == ')';
        const std::string_view patterns = named ? entry.substr(open + 1, entry.size() - open - 2) : entry;
        pairs += utf16Text(entry);
        pairs += L'\0';
        pairs += utf16Text(patternList(patterns));
        pairs += L'\0';
    }
    if (!pairs.empty()) pairs += L'\0';
    return pairs;
}

}  // namespace velmic
