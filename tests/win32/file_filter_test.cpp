/*
 * Feeds filter texts of the form "Name (*.a *.b);Name (*.c)" to commonDialogFilter and compares
 * the whole result. The expected form is a text and its patterns, both closed by a zero, for one
 * entry after another, with one more zero to end the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "row_name.h"
#include "win32/file_filter.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

using namespace std::string_literals;

struct FilterCase {
    const char* name;
    std::string filter;
    // The literals for this carry the s suffix, which keeps their length; built from a plain
    // pointer, the string would stop at the first zero.
    std::wstring pairs;
};

class CommonDialogFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CommonDialogFilter, GivesEachEntryItsTextAndPatterns) {
    EXPECT_EQ(commonDialogFilter(GetParam().filter), GetParam().pairs);
}

// An entry without brackets serves as both text and patterns, and empty brackets give the pattern
// *. No filter at all gives an empty string, without even the closing zero.
INSTANTIATE_TEST_SUITE_P(
    Filters, CommonDialogFilter,
    ::testing::Values(
        FilterCase{"PictureFilter", texts::kPictureFilter,
                   L"All (*.bmp *.ico *.emf *.wmf)\0*.bmp;*.ico;*.emf;*.wmf\0Bitmaps (*.bmp)\0*.bmp\0"
                   L"Icons (*.ico)\0*.ico\0Enhanced Metafiles (*.emf)\0*.emf\0Metafiles (*.wmf)\0*.wmf\0\0"s},
        FilterCase{"NoFilter", "", L""s},
        FilterCase{"PatternsWithoutName", "*.txt *.md", L"*.txt *.md\0*.txt;*.md\0\0"s},
        FilterCase{"BracketsWithoutPatterns", "Everything ()", L"Everything ()\0*\0\0"s},
        FilterCase{"EmptyEntriesSkipped", ";;Bitmaps (*.bmp);;", L"Bitmaps (*.bmp)\0*.bmp\0\0"s},
        FilterCase{"ChineseName", "位图 (*.bmp)", L"\u4F4D\u56FE (*.bmp)\0*.bmp\0\0"s}),
    test::rowName<FilterCase>);

}  // namespace
}  // namespace velmic
