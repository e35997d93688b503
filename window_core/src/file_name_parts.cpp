#include "window_core/file_name_parts.h"

namespace velmic {

std::string_view lastPartOf(std::string_view fileName) {
#ifdef _WIN32
    constexpr std::string_view kSeparators = "/\\";
#else
    constexpr std::string_view kSeparators = "/";
#endif
    const std::size_t separator = fileName.find_last_of(kSeparators);
    return separator == std::string_view::npos ? fileName : fileName.substr(separator + 1);
}

std::string extensionOf(std::string_view fileName) {
    const std::string_view part = lastPartOf(fileName);
    const std::size_t dot = part.find_last_of('.');
    return dot == std::string_view::npos ? std::string() : std::string(part.substr(dot + 1));
}

bool namesBitmap(std::string_view fileName) {
    std::string extension = extensionOf(fileName);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == "bmp";
}

}  // namespace velmic
