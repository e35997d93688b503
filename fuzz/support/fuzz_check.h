// What a fuzz target does when a property fails: say which one and abort,
// so libFuzzer keeps the input and a replay under ctest fails.
#pragma once

#include <string>

namespace velmic::fuzz {

[[noreturn]] void fail(const std::string& what);

inline void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

}  // namespace velmic::fuzz
