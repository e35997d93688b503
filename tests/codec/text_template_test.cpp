// Placeholders in sentences.
#include "codec/text_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmic {
namespace {

struct FillCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* name;
    const char* text;
    // Placeholders count from one: %1 takes values[0]. With {"x", "y"}, "%2 %1 %2" gives "y x y".
    std::vector<std::string> values;
    const char* filled;
};

class FillInTest : public testing::TestWithParam<FillCase> {};

// A percent sign that names no given value must come through unchanged: "%1 and %3" with two
// values keeps its %3, and "%0%1" with "v" gives "%0v".
TEST_P(FillInTest, PutsEachValueInItsPlace) {
    const FillCase& row = GetParam();
    EXPECT_EQ(fillIn(row.text, row.values), row.filled);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, FillInTest,
    testing::Values(
        FillCase{"in_order", "%1 is %2 bytes", {"a.bmp", "12"}, "a.bmp is 12 bytes"},
        FillCase{"out_of_order_and_twice", "%2 %1 %2", {"x", "y"}, "y x y"},
        // A file name that looks like a placeholder is not filled in again.
        FillCase{"value_holding_a_placeholder", "%1 exists, %2", {"100%2.bmp", "sure"}, "100%2.bmp exists, sure"},
        FillCase{"no_value_for_it", "%1 and %3", {"one", "two"}, "one and %3"},
        FillCase{"percent_alone_or_last", "50% of %", {}, "50% of %"},
        FillCase{"percent_zero", "%0%1", {"v"}, "%0v"},
        FillCase{"ninth", "%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"}),
    [](const testing::TestParamInfo<FillCase>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic
