#include "filetype/recovered_file_name.h"

#include <filesystem>

namespace velmic {

std::string recoveredFileName(const std::string& carrierName, const std::optional<std::string>& extension) {
    // Names are UTF-8, on Windows too, where a plain string would be read in
    // the local code page.
    std::string name = std::filesystem::u8path(carrierName).stem().u8string();
    if (extension) name += "." + *extension;
    return name;
}

std::optional<std::string> firstFreeName(const std::string& path,
                                         const std::function<bool(const std::string&)>& taken) {
    constexpr int kMostTried = 100;
    if (!taken(path)) return path;
    const std::filesystem::path original = std::filesystem::u8path(path);
    const std::string stem = original.stem().u8string();
    const std::string extension = original.extension().u8string();
    // The folder exactly as it was written, separators included.
    const std::string folder = path.substr(0, path.size() - original.filename().u8string().size());
    for (int number = 2; number <= kMostTried; ++number) {
        const std::string candidate = folder + stem + "-" + std::to_string(number) + extension;
        if (!taken(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace velmic
