#include "velmic/recovered_file_name.h"

#include <filesystem>

namespace velmic {

std::string recoveredFileName(const std::string& carrierName, const std::optional<std::string>& extension) {
    std::string name = std::filesystem::path(carrierName).stem().string();
    if (extension) name += "." + *extension;
    return name;
}

}  // namespace velmic
