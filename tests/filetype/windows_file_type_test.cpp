// Windows' own recogniser, through a real hiding and probing: the type
// urlmon tells from the first bytes (in its own words: image/x-png), the extension from the registry or the
// usual table, and a name for the type where the shell has none.
#include <gtest/gtest.h>

#include <optional>

#include "bmp_fixture.h"
#include "filetype/file_type.h"
#include "hidden_file_type.h"
#include "typed_files.h"

namespace velmic {
namespace {

using test::Bytes;

struct WindowsTypeCase {
    const char* name;
    Bytes file;
    const char* mimeType;
    std::optional<std::string> extension;
};

class WindowsFileType : public testing::TestWithParam<WindowsTypeCase> {};

TEST_P(WindowsFileType, IsRecognisedFromTheCarrier) {
    const WindowsTypeCase& row = GetParam();
    FileType type;
    ASSERT_NO_FATAL_FAILURE(test::recogniseHiddenFile(row.file, type));

    EXPECT_EQ(type.mimeType, row.mimeType);
    EXPECT_EQ(type.extension, row.extension);
    // Every known type has words for it.
    EXPECT_EQ(type.name().empty(), !type.known()) << type.description;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WindowsFileType, testing::Values(
    WindowsTypeCase{"pdf", test::pdfFile(), "application/pdf", "pdf"},
    WindowsTypeCase{"png", test::pngFile(), "image/x-png", "png"},
    WindowsTypeCase{"text", test::textFile(), "text/plain", "txt"},
    WindowsTypeCase{"gif", test::bytesOf("GIF89a\x01\x00\x01\x00\x80\x00\x00"), "image/gif", "gif"},
    WindowsTypeCase{"unknown", Bytes{0x00, 0x01, 0x02, 0xFE, 0xFF, 0x00, 0x10, 0x80}, kUnknownMimeType, std::nullopt}
), [](const testing::TestParamInfo<WindowsTypeCase>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
}  // namespace velmic
