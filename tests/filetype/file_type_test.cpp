// Recognising the type of a file hidden in a carrier from its first bytes,
// recovered on the fly.
#include "filetype/file_type.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "bmp_fixture.h"
#include "hidden_file_type.h"
#include "typed_files.h"

namespace velmic {
namespace {

using test::Bytes;
using test::gzipFile;
using test::pdfFile;
using test::pngFile;
using test::textFile;

// One file in a POSIX tar archive: its type shows only at offset 257, so a
// sample shorter than that takes it for something else.
Bytes tarFile() {
    // Four 512-byte blocks: the header, one block of content, and the two zero blocks that end a
    // tar archive. The zero fill also ends each text field below, since put copies no terminator.
    Bytes archive(512 * 4, 0);
    // Copies the characters alone and checks no bounds, so an offset plus its text has to stay
    // within the 2048 bytes.
    const auto put = [&](std::size_t at, const std::string& text) {
        std::memcpy(&archive[at], text.data(), text.size());
    };
    put(0, "notes.txt");
    put(100, "0000644");
    put(108, "0001750");
    put(116, "0001750");
    // The content's length in octal: 14 is 12 bytes, the length of the text put at 512. Change the
    // two together.
    put(124, "00000000014");
    put(136, "14600000000");
    put(156, "0");
    put(257, "ustar");
    put(263, "00");
    // The header's sum is taken with the checksum field itself read as eight spaces, so they have
    // to be in place before the loop adds up the bytes.
    std::fill_n(&archive[148], 8, ' ');
    unsigned sum = 0;
    for (std::size_t i = 0; i < 512; ++i) sum += archive[i];
    char checksum[8];
    // 512 bytes of at most 255 sum to 130560, octal 377000, so six digits always suffice and the
    // buffer has room to spare.
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    // Six digits and their terminating zero go in; the eighth byte of the field, at 155, keeps its
    // space, as the tar layout has it.
    std::memcpy(&archive[148], checksum, 7);
    put(512, "Hello there\n");
    return archive;
}

struct TypeCase {
    const char* name;
    Bytes file;
    const char* mimeType;
    // Empty for a type that is not known; the test also takes its expectation of known() from
    // this, so a row needs no separate flag.
    std::optional<std::string> extension;
    const char* typeName;
};

class HiddenFileTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(HiddenFileTypeTest, IsRecognisedFromTheCarrier) {
    const TypeCase& row = GetParam();
    FileType type;
    // The helper's own ASSERTs return only from the helper. Without this wrapper the test would go
    // on to compare a default FileType and bury the real cause.
    ASSERT_NO_FATAL_FAILURE(test::recogniseHiddenFile(row.file, type));

    EXPECT_EQ(type.mimeType, row.mimeType);
    EXPECT_EQ(type.extension, row.extension);
    // The full description is printed on a mismatch, since name() may be just a part of it.
    EXPECT_EQ(type.name(), row.typeName) << type.description;
    EXPECT_EQ(type.known(), row.extension.has_value());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, HiddenFileTypeTest, testing::Values(
    TypeCase{"pdf", pdfFile(), "application/pdf", "pdf", "PDF document"},
    TypeCase{"png", pngFile(), "image/png", "png", "PNG image data"},
    TypeCase{"gzip", gzipFile(), "application/gzip", "gz", "gzip compressed data"},
    TypeCase{"text", textFile(), "text/plain", "txt", "ASCII text"},
    TypeCase{"tar", tarFile(), "application/x-tar", "tar", "POSIX tar archive"},
    TypeCase{"unknown", test::patternBytes(600, 9), "application/octet-stream", std::nullopt, "data"}
), [](const testing::TestParamInfo<TypeCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(FileTypeRecognizer, WithoutItsDatabaseEveryTypeIsUnknown) {
    test::ScratchDir dir;
    // The path lies in a fresh scratch folder, so nothing can exist there. The MIME table stays
    // the system's, which leaves the database as the one thing missing.
    FileTypeRecognizer recognizer({dir.file("no-such-database"), kSystemMimeTable});
    EXPECT_FALSE(recognizer.canRecognise());

    const Bytes pdf = pdfFile();
    // recognise may be called even when canRecognise() is false: it then answers with the fallback
    // type and an empty description.
    const FileType type = recognizer.recognise(pdf.data(), pdf.size());
    EXPECT_EQ(type.mimeType, "application/octet-stream");
    EXPECT_EQ(type.description, "");
    EXPECT_EQ(type.extension, std::nullopt);
    EXPECT_FALSE(type.known());
}

TEST(FileTypeRecognizer, AsksForTheWholeDescription) {
    FileTypeRecognizer recognizer;
    const Bytes pdf = pdfFile();
    const FileType type = recognizer.recognise(pdf.data(), pdf.size());
    // The description keeps its details, while name() drops them: here the part from the comma on,
    // ", version 1.4", is gone.
    EXPECT_EQ(type.description, "PDF document, version 1.4");
    EXPECT_EQ(type.name(), "PDF document");
}

// The window's tooltip and save dialog take the name and extension from here.
TEST(FileTypeRecognizer, TellsAnEncryptedMessageByItsSignatureEvenWithoutItsDatabase) {
    test::ScratchDir dir;
    FileTypeRecognizer withDatabase;
    FileTypeRecognizer withoutDatabase({dir.file("no-such-database"), kSystemMimeTable});
    Bytes container = test::patternBytes(200, 3);
    // Eight bytes leave out the literal's terminating zero, so the patterned byte after the
    // signature stays as it was.
    std::memcpy(container.data(), "VLMCENC2", 8);
    Bytes earlier = container;
    // Index 7 is the last byte of the signature, so the two samples differ in that digit alone:
    // VLMCENC2 and VLMCENC1.
    earlier[7] = '1';
    // Both recognisers have to give the same answers, which shows that the signature is told
    // without help from the database.
    for (FileTypeRecognizer* recognizer : {&withDatabase, &withoutDatabase}) {
        const FileType type = recognizer->recognise(container.data(), container.size());
        EXPECT_EQ(type.name(), "Velmic encrypted message");
        EXPECT_EQ(type.mimeType, "application/x-velmic-encrypted");
        EXPECT_EQ(type.extension, "vlmc");
        EXPECT_TRUE(type.known());
        // The unreleased first form, which this version cannot open: named, with no extension.
        const FileType earlierType = recognizer->recognise(earlier.data(), earlier.size());
        EXPECT_EQ(earlierType.name(), "Velmic encrypted message of an earlier unreleased format");
        EXPECT_EQ(earlierType.mimeType, "application/x-velmic-encrypted-v1");
        EXPECT_EQ(earlierType.extension, std::nullopt);
    }
    // One changed byte of the signature is any other data.
    container[7] = '3';
    // This says only what the type is not: what the database makes of the remaining bytes is left
    // open.
    EXPECT_NE(withDatabase.recognise(container.data(), container.size()).name(), "Velmic encrypted message");
}

}  // namespace
}  // namespace velmic
