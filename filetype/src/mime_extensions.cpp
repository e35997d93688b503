#include "filetype/mime_extensions.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "filetype/file_type.h"

namespace velmic {
namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only what can safely end a file name: no folder separators, no leading dot.
bool usableExtension(const std::string& extension) {
    return !extension.empty() && std::all_of(extension.begin(), extension.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '_';
    });
}

// Types whose first extension in the table is one that hardly any file
// carries; plain text is listed first as "txt" in some tables and not others.
// The rest are names libmagic gives that the system's table lacks, where
// the table lists the same kind of file under another name (text/x-csrc).
std::optional<std::string> usualExtension(const std::string& mimeType) {
    // clang-format off
    static constexpr std::pair<const char*, const char*> kUsual[] = {
        {"text/plain", "txt"},
        {"audio/mpeg", "mp3"},
        {"video/quicktime", "mov"},
        {"video/x-matroska", "mkv"},
        {"application/x-bzip2", "bz2"},
        {"text/x-c", "c"},
        {"text/x-c++", "cpp"},
        {"text/x-shellscript", "sh"},
        {"text/x-script.python", "py"},
    };
    // clang-format on
    for (const auto& [type, extension] : kUsual) {
        if (mimeType == type) return extension;
    }
    return std::nullopt;
}

}  // namespace

MimeExtensions MimeExtensions::parse(std::istream& table) {
    MimeExtensions extensions;
    for (std::string line; std::getline(table, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string type;
        if (!(fields >> type)) continue;
        type = lowerCase(type);
        // A type listed twice keeps the extension of its first line.
        if (extensions.m_firstExtension.count(type) != 0) continue;
        for (std::string extension; fields >> extension;) {
            if (!usableExtension(extension)) continue;
            extensions.m_firstExtension.emplace(type, extension);
            break;
        }
    }
    return extensions;
}

MimeExtensions MimeExtensions::load(const std::string& path) {
    std::ifstream table(path);
    if (!table) return {};
    return parse(table);
}

std::optional<std::string> MimeExtensions::extensionFor(const std::string& mimeType) const {
    const std::string type = lowerCase(mimeType);
    if (type == kUnknownMimeType) return std::nullopt;
    if (auto usual = usualExtension(type)) return usual;
    const auto found = m_firstExtension.find(type);
    if (found == m_firstExtension.end()) return std::nullopt;
    return found->second;
}

}  // namespace velmic
