// The file systems a table's runner mounted for it, named in
// VELMIC_TABLE_MOUNTS as "kind=folder" pairs separated by colons.
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace velmic::test {

// The folder each kind is mounted at.
inline std::map<std::string, std::string> mountedKinds() {
    std::map<std::string, std::string> found;
    const char* listed = std::getenv("VELMIC_TABLE_MOUNTS");
    std::stringstream pairs(listed ? listed : "");
    for (std::string pair; std::getline(pairs, pair, ':');) {
        const auto equals = pair.find('=');
        if (equals != std::string::npos) found[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    return found;
}

}  // namespace velmic::test
