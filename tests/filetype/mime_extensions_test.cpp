// The extension for a MIME type, from a table in the mime.types layout.
#include "filetype/mime_extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "bmp_fixture.h"

namespace velmic {
namespace {

// Each row serves a rule checked below: tabs between the fields, a type with no extension, several
// to choose from, names to be skipped, a type in mixed case, a comment after the fields. The
// second application/pdf row checks that the first listing wins, giving pdf and not duplicate.
constexpr char kTable[] = R"(# A comment line
application/pdf					pdf
application/gzip				gz
application/octet-stream			bin deploy msu msp
application/json-seq
image/jpeg					jpeg jpg jpe jfif
text/plain					asc txt text pot brf srt
audio/mpeg					mpga mpega mp1 mp2 mp3
application/x-odd				../escape .hidden ok
Image/PNG					png   # a comment after the fields
application/pdf					duplicate
)";

struct ExtensionCase {
    const char* name;
    const char* mimeType;
    // Empty when no extension may be offered, whether the type is missing from the table, listed
    // without one, or application/octet-stream, whose listed bin is passed over.
    std::optional<std::string> extension;
};

class MimeExtensionsTest : public testing::TestWithParam<ExtensionCase> {};

TEST_P(MimeExtensionsTest, GivesTheExtensionFromTheTable) {
    std::istringstream table(kTable);
    const MimeExtensions extensions = MimeExtensions::parse(table);
    // The first extension listed is not always the answer: text/plain gives txt though asc comes
    // first, and audio/mpeg gives mp3 though mpga does. For application/x-odd, "../escape" and
    // ".hidden" are skipped and ok is taken. application/x-bzip2 is not in the table at all, yet
    // gives bz2.
    EXPECT_EQ(extensions.extensionFor(GetParam().mimeType), GetParam().extension);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, MimeExtensionsTest, testing::Values(
    ExtensionCase{"only", "application/pdf", "pdf"},
    ExtensionCase{"first_of_several", "image/jpeg", "jpeg"},
    ExtensionCase{"plain_text_is_txt", "text/plain", "txt"},
    ExtensionCase{"mp3_not_its_rare_alias", "audio/mpeg", "mp3"},
    ExtensionCase{"named_by_libmagic_only", "application/x-bzip2", "bz2"},
    ExtensionCase{"unknown_type_has_none", "application/octet-stream", std::nullopt},
    ExtensionCase{"listed_without_extension", "application/json-seq", std::nullopt},
    ExtensionCase{"not_listed", "application/x-nothing", std::nullopt},
    ExtensionCase{"case_of_the_type", "image/png", "png"},
    ExtensionCase{"asked_in_upper_case", "APPLICATION/GZIP", "gz"},
    ExtensionCase{"no_folders_or_dots_in_a_name", "application/x-odd", "ok"}
), [](const testing::TestParamInfo<ExtensionCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(MimeExtensionsLoad, MissingTableGivesNoExtensions) {
    test::ScratchDir dir;
    const MimeExtensions extensions = MimeExtensions::load(dir.file("no-such-table"));
    // A table that cannot be opened is no error: load still returns an object to ask, which has
    // nothing for a type that only the table would supply.
    EXPECT_EQ(extensions.extensionFor("application/pdf"), std::nullopt);
    // The answer for plain text does not depend on the table, so it survives the loss of the file.
    EXPECT_EQ(extensions.extensionFor("text/plain"), "txt");
}

TEST(MimeExtensionsLoad, ReadsAFile) {
    test::ScratchDir dir;
    const std::string path = dir.file("mime.types");
    const std::string table = "image/png png\n";
    // Built from the string's iterators, the bytes hold the one line and no terminating zero.
    test::writeFileBytes(path, test::Bytes(table.begin(), table.end()));
    EXPECT_EQ(MimeExtensions::load(path).extensionFor("image/png"), "png");
}

// The system's own table, which the setup script installs.
TEST(MimeExtensionsLoad, SystemTableKnowsTheCommonTypes) {
    // The result depends on the machine the test runs on, so just three common types are asked
    // for.
    const MimeExtensions extensions = MimeExtensions::load(kSystemMimeTable);
    EXPECT_EQ(extensions.extensionFor("application/pdf"), "pdf");
    EXPECT_EQ(extensions.extensionFor("image/png"), "png");
    EXPECT_EQ(extensions.extensionFor("application/gzip"), "gz");
}

}  // namespace
}  // namespace velmic
