// The browser's table of common file types: each row a small file made in
// code, told by its first bytes, and where libmagic knows the file too, its
// MIME type checked against libmagic's own answer.
#include "filetype/built_in_file_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "typed_files.h"

#ifndef _WIN32
#include "filetype/file_type.h"
#endif

namespace velmic {
namespace {

using test::Bytes;
using test::bytesOf;

Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes little32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// A zip archive's local entry, stored: its name, then its bytes.
Bytes zipEntry(const std::string& name, const std::string& contents) {
    Bytes entry = bytesOf("PK\x03\x04");
    entry = entry + Bytes{20, 0, 0, 0, 0, 0, 0, 0, 0, 0} + Bytes(4, 0);  // version, flags, stored, time, CRC
    entry = entry + little32(static_cast<std::uint32_t>(contents.size())) +
            little32(static_cast<std::uint32_t>(contents.size()));
    entry = entry + Bytes{static_cast<std::uint8_t>(name.size()), 0, 0, 0};
    return entry + bytesOf(name) + bytesOf(contents);
}

Bytes riff(const char* form, const char* firstChunk) {
    return bytesOf("RIFF") + little32(1000) + bytesOf(form) + bytesOf(firstChunk) + little32(16) + Bytes(16, 1);
}

Bytes isoMedia(const char* brand) {
    return Bytes{0, 0, 0, 0x18} + bytesOf("ftyp") + bytesOf(brand) + Bytes(4, 0) + bytesOf(brand) + bytesOf("isom");
}

Bytes withTail(Bytes head) { return head + test::patternBytes(300, 5); }

// An Office Open XML document's first entries: its content types, its
// relationships, then a part in the folder of its kind.
Bytes officeDocument(const std::string& part) {
    return zipEntry("[Content_Types].xml", "<Types/>") + zipEntry("_rels/.rels", "<Relationships/>") +
           zipEntry(part, "<part/>");
}

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz, silent.
Bytes mpegFrames() {
    Bytes frames;
    for (int frame = 0; frame < 3; ++frame) frames = frames + Bytes{0xFF, 0xFB, 0x90, 0x64} + Bytes(413, 0);
    return frames;
}

struct TypeRow {
    const char* name;
    Bytes file;
    // None: not a type of the table's.
    const char* mimeType;
    const char* extension;
    // libmagic gives the same MIME type for this file.
    bool asLibmagic;
};

// clang-format off
const TypeRow kRows[] = {
    {"pdf", test::pdfFile(), "application/pdf", "pdf", true},
    {"png", test::pngFile(), "image/png", "png", true},
    {"jpeg", withTail(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10} + bytesOf("JFIF") + Bytes{0, 1, 1, 0, 0, 1, 0, 1, 0, 0}),
     "image/jpeg", "jpg", true},
    {"gif", withTail(bytesOf("GIF89a") + Bytes{1, 0, 1, 0, 0x80, 0, 0}), "image/gif", "gif", true},
    {"webp", riff("WEBP", "VP8 "), "image/webp", "webp", true},
    {"wave", riff("WAVE", "fmt "), "audio/x-wav", "wav", true},
    {"zip", zipEntry("notes.txt", "Hello there\n"), "application/zip", "zip", true},
    {"word", officeDocument("word/document.xml"),
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx", true},
    {"excel", officeDocument("xl/workbook.xml"),
     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx", true},
    {"powerpoint", officeDocument("ppt/presentation.xml"),
     "application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx", true},
    {"opendocument_text", zipEntry("mimetype", "application/vnd.oasis.opendocument.text"),
     "application/vnd.oasis.opendocument.text", "odt", true},
    {"opendocument_spreadsheet", zipEntry("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
     "application/vnd.oasis.opendocument.spreadsheet", "ods", true},
    {"epub", zipEntry("mimetype", "application/epub+zip"), "application/epub+zip", "epub", true},
    {"mp3_tagged", bytesOf("ID3") + Bytes{4, 0, 0, 0, 0, 0, 0} + mpegFrames(), "audio/mpeg", "mp3", true},
    {"mp3_frames", mpegFrames(), "audio/mpeg", "mp3", true},
    {"mp4", withTail(isoMedia("mp42")), "video/mp4", "mp4", true},
    {"quicktime", withTail(isoMedia("qt  ")), "video/quicktime", "mov", true},
    {"ogg", withTail(bytesOf("OggS") + Bytes{0, 2}), "audio/ogg", "ogg", false},
    {"flac", withTail(bytesOf("fLaC") + Bytes{0, 0, 0, 0x22}), "audio/flac", "flac", true},
    {"gzip", test::gzipFile(), "application/gzip", "gz", true},
    {"seven_zip", withTail(bytesOf("7z\xBC\xAF\x27\x1C") + Bytes{0, 4}), "application/x-7z-compressed", "7z", true},
    {"bzip2", withTail(bytesOf("BZh91AY&SY")), "application/x-bzip2", "bz2", true},
    {"xz", withTail(bytesOf("\xFD" "7zXZ") + Bytes{0, 0, 4}), "application/x-xz", "xz", true},
    {"html", bytesOf("<!DOCTYPE html>\n<html><head><title>A</title></head><body>Hi</body></html>\n"), "text/html",
     "html", true},
    {"xml", bytesOf("<?xml version=\"1.0\"?>\n<notes><note>Hi</note></notes>\n"), "text/xml", "xml", true},
    {"rtf", bytesOf("{\\rtf1\\ansi Hello}\n"), "text/rtf", "rtf", true},
    {"ascii_text", test::textFile(), "text/plain", "txt", true},
    {"utf8_text", bytesOf("Grüße aus Köln, 北京\n"), "text/plain", "txt", true},
    {"sqlite", withTail(bytesOf(std::string("SQLite format 3") + '\0')), "application/vnd.sqlite3", "sqlite", false},
    {"bitmap", withTail(bytesOf("BM") + little32(400) + Bytes(12, 0)), "image/bmp", "bmp", false},
    {"unknown_binary", test::patternBytes(600, 9), nullptr, nullptr, false},
    {"text_with_a_nul", bytesOf(std::string("almost text\0but not", 19)), nullptr, nullptr, false},
    {"broken_utf8", bytesOf("caf\xC3(\n"), nullptr, nullptr, false},
    {"empty", Bytes{}, nullptr, nullptr, false},
};
// clang-format on

class BuiltInFileTypeTest : public testing::TestWithParam<TypeRow> {};

TEST_P(BuiltInFileTypeTest, IsToldByItsFirstBytes) {
    const TypeRow& row = GetParam();
    const std::optional<FileType> type = builtInFileType(row.file.data(), row.file.size());
    if (!row.mimeType) {
        EXPECT_FALSE(type) << type->mimeType;
        return;
    }
    ASSERT_TRUE(type);
    EXPECT_EQ(type->mimeType, row.mimeType);
    EXPECT_EQ(type->extension, row.extension);
    EXPECT_TRUE(type->known());
    EXPECT_FALSE(type->name().empty());
}

std::string rowName(const testing::TestParamInfo<TypeRow>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(Table, BuiltInFileTypeTest, testing::ValuesIn(kRows), rowName);

#ifndef _WIN32
class AgreesWithLibmagicTest : public testing::TestWithParam<TypeRow> {};

TEST_P(AgreesWithLibmagicTest, OnTheMimeType) {
    const TypeRow& row = GetParam();
    FileTypeRecognizer libmagic;
    ASSERT_TRUE(libmagic.canRecognise());
    EXPECT_EQ(libmagic.recognise(row.file.data(), row.file.size()).mimeType, row.mimeType);
}

std::vector<TypeRow> rowsLibmagicKnows() {
    std::vector<TypeRow> rows;
    for (const TypeRow& row : kRows) {
        if (row.asLibmagic) rows.push_back(row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, AgreesWithLibmagicTest, testing::ValuesIn(rowsLibmagicKnows()), rowName);
#endif

// Only the first kTypeSampleSize bytes are looked at: a text that turns to
// binary after them is still text, and one cut inside a character is too.
TEST(BuiltInFileType, LooksAtTheSampleAlone) {
    Bytes text(kTypeSampleSize - 1, 'a');
    text.push_back(0xE5);  // the first byte of a three-byte character
    text = text + Bytes{0x8C, 0x97, 0, 0, 0};
    const auto type = builtInFileType(text.data(), text.size());
    ASSERT_TRUE(type);
    EXPECT_EQ(type->mimeType, "text/plain");
}

// A zip archive that merely mentions an office document's parts is a plain
// zip: an office document names its content types in an entry of its own.
TEST(BuiltInFileType, TellsAnOfficeDocumentByItsContentTypes) {
    const Bytes plain = zipEntry("readme.txt", "see word/ and xl/ for details");
    EXPECT_EQ(builtInFileType(plain.data(), plain.size())->mimeType, "application/zip");
}

}  // namespace
}  // namespace velmic
