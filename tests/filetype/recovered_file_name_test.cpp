// The name proposed for a recovered file.
#include "velmic/recovered_file_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmic {
namespace {

struct NameCase {
    const char* name;
    const char* carrier;
    std::optional<std::string> extension;
    const char* proposed;
};

class RecoveredFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(RecoveredFileNameTest, IsTheCarriersBaseNameWithTheExtension) {
    EXPECT_EQ(recoveredFileName(GetParam().carrier, GetParam().extension), GetParam().proposed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RecoveredFileNameTest, testing::Values(
    NameCase{"plain", "holiday.bmp", "pdf", "holiday.pdf"},
    NameCase{"folder_dropped", "/home/me/pictures/holiday.bmp", "pdf", "holiday.pdf"},
    NameCase{"relative_folder_dropped", "../pictures/holiday.bmp", "gz", "holiday.gz"},
    NameCase{"only_the_last_extension", "holiday.2003.bmp", "txt", "holiday.2003.txt"},
    NameCase{"carrier_without_extension", "holiday", "png", "holiday.png"},
    NameCase{"unknown_type", "holiday.bmp", std::nullopt, "holiday"},
    NameCase{"dot_file", "pictures/.holiday", "pdf", ".holiday.pdf"}
), [](const testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic
