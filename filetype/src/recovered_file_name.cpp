#include "velmic/recovered_file_name.h"

#include <filesystem>

namespace velmic {

std::string recoveredFileName(const std::string& carrierName, const std::optional<std::string>& extension) {
    std::string name = std::filesystem::path(carrierName).stem().string();
    if (extension) name += "." + *extension;
    return name;
}

std::optional<std::string> firstFreeName(const std::string& path,
                                         const std::function<bool(const std::string&)>& taken) {
    constexpr int kMostTried = 100;
    if (!taken(path)) return path;
    const std::filesystem::path original(path);
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    for (int number = 2; number <= kMostTried; ++number) {
        const std::string candidate =
            (original.parent_path() / (stem + "-" + std::to_string(number) + extension)).string();
        if (!taken(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace velmic
