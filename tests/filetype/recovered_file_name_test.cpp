// The name proposed for a recovered file.
#include "filetype/recovered_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace velmic {
namespace {

struct NameCase {
    const char* name;
    const char* carrier;
    // Empty for an unknown type: the proposed name then ends without a dot, as holiday.bmp becomes
    // holiday.
    std::optional<std::string> extension;
    const char* proposed;
};

class RecoveredFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(RecoveredFileNameTest, IsTheCarriersBaseNameWithTheExtension) {
    // Only what follows the last dot is replaced: holiday.2003.bmp with txt gives
    // holiday.2003.txt. A dot that opens the name starts no extension, so .holiday with pdf
    // becomes .holiday.pdf rather than .pdf.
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

struct FreeNameCase {
    const char* name;
    const char* path;
    // Stands in for the files on disk. The entries are whole paths, so a taken holiday.pdf does
    // not block in/holiday.pdf.
    std::set<std::string> taken;
    // Empty when the search gives up without finding a free name.
    std::optional<std::string> proposed;
};

class FirstFreeNameTest : public testing::TestWithParam<FreeNameCase> {};

TEST_P(FirstFreeNameTest, NeverNamesATakenFile) {
    const auto& row = GetParam();
    // Whether a name is taken is asked through the callback, so no file has to be created. It
    // receives the candidate with its folder, and the number goes before the last extension:
    // holiday.tar.gz is followed by holiday.tar-2.gz.
    EXPECT_EQ(firstFreeName(row.path, [&](const std::string& name) { return row.taken.count(name) > 0; }),
              row.proposed);
}

// The plain name counts as the first, so numbering starts at 2 and takenUpTo(100) holds 100 names.
// in/holiday-101.pdf would be free, yet the row expects no name: the search has to stop by 100.
std::set<std::string> takenUpTo(int last) {
    std::set<std::string> taken{"in/holiday.pdf"};
    for (int number = 2; number <= last; ++number) taken.insert("in/holiday-" + std::to_string(number) + ".pdf");
    return taken;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, FirstFreeNameTest, testing::Values(
    FreeNameCase{"free", "in/holiday.pdf", {"in/other.pdf"}, "in/holiday.pdf"},
    FreeNameCase{"taken", "in/holiday.pdf", {"in/holiday.pdf"}, "in/holiday-2.pdf"},
    FreeNameCase{"taken_twice", "in/holiday.pdf", {"in/holiday.pdf", "in/holiday-2.pdf"}, "in/holiday-3.pdf"},
    FreeNameCase{"same_name_elsewhere", "in/holiday.pdf", {"holiday.pdf", "in/holiday.pdf"}, "in/holiday-2.pdf"},
    FreeNameCase{"no_extension", "in/holiday", {"in/holiday"}, "in/holiday-2"},
    FreeNameCase{"only_the_last_extension", "holiday.tar.gz", {"holiday.tar.gz"}, "holiday.tar-2.gz"},
    FreeNameCase{"all_taken", "in/holiday.pdf", takenUpTo(100), std::nullopt}
), [](const testing::TestParamInfo<FreeNameCase>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic
