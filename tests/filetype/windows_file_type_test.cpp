// Windows' own recogniser, through a real hiding and probing: the type
// urlmon tells from the first bytes (in its own words: image/x-png), the extension from the registry or the
// usual table, and a name for the type where the shell has none.
#include <gtest/gtest.h>

#include <optional>

#include "bmp_fixture.h"
#include "typed_files.h"
#include "velmic/carrier_probe.h"
#include "velmic/engine.h"
#include "velmic/file_type.h"
#include "velmic/system_file_system.h"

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
    test::ScratchDir dir;
    const std::string carrier = dir.file("carrier.bmp");
    const std::string message = dir.file("message");
    const std::string hidden = dir.file("hidden.bmp");
    test::writeFileBytes(carrier, test::makeBmp({128, 128, 24}));
    test::writeFileBytes(message, row.file);
    SystemFileSystem files;
    ASSERT_EQ(hideFile(files, {carrier, message, hidden}).kind, OutcomeKind::Done);

    const CarrierFileProbe probed = probeCarrierFile(files, hidden, kTypeSampleSize);
    ASSERT_EQ(probed.outcome.kind, OutcomeKind::Done);
    FileTypeRecognizer recognizer;
    ASSERT_TRUE(recognizer.canRecognise());
    const FileType type = recognizer.recognise(probed.report.messageStart.data(), probed.report.messageStart.size());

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
