// Names a parameterised test after the sentence in its table row's "name",
// with everything but letters and digits turned into underscores.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace velmic::test {

template <class Case>
std::string rowName(const testing::TestParamInfo<Case>& row) {
    std::string name;
    for (const char ch : std::string(row.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

}  // namespace velmic::test
