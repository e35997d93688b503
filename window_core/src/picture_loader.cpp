#include "window_core/picture_loader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "codec/text_template.h"
#include "files/file_io.h"
#include "files/little_endian.h"
#include "window_core/bitmap_picture.h"
#include "window_core/command_failure.h"
#include "window_core/file_name_parts.h"
#include "window_core/picture_decoder.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

[[noreturn]] void cannotOpen(const std::string& fileName) {
    throw CommandFailure(fillIn(texts::kCannotOpenPicture, {fileName}));
}

std::string lowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool hasMetafileSignature(const std::uint8_t* head, std::int64_t size, bool enhanced) {
    if (enhanced) {
        // EMR_HEADER record (type 1) whose signature reads " EMF".
        return size >= 44 && readLittle32(head) == 1 && std::equal(head + 40, head + 44, " EMF");
    }
    if (size >= 4 && readLittle32(head) == 0x9AC6CDD7u) return true;  // placeable
    return size >= 4 && readLittle16(head) <= 2 && readLittle16(head + 2) == 9;
}

// No metafile player is available to draw with, so a metafile is checked
// and reported rather than shown blank.
[[noreturn]] void readMetafile(const std::string& fileName, FileSystem& files, bool enhanced) {
    auto input = files.openForReading(fileName);
    if (!input) cannotOpen(fileName);
    std::array<std::uint8_t, 44> head{};
    const std::int64_t size = readFully(*input, head.data(), head.size());
    if (!hasMetafileSignature(head.data(), size, enhanced)) throw CommandFailure(texts::kInvalidMetafile);
    throw CommandFailure(texts::kMetafileNotDrawn);
}

// An icon file starts with its directory: reserved 0, then type 1. A
// toolkit's reader may take cursors (type 2) too, and a cursor is no icon.
bool hasIconHeader(const std::string& fileName, FileSystem& files) {
    auto input = files.openForReading(fileName);
    if (!input) cannotOpen(fileName);
    std::array<std::uint8_t, 4> head{};
    return readFully(*input, head.data(), head.size()) == 4 && readLittle16(head.data()) == 0 &&
           readLittle16(head.data() + 2) == 1;
}

PreviewPixels readIcon(const std::string& fileName, FileSystem& files, PictureDecoder& decoder) {
    if (!hasIconHeader(fileName, files)) throw CommandFailure(texts::kInvalidIcon);
    DecodedPicture icon = decoder.decodeIcon(fileName);
    if (icon.status == DecodedPicture::Status::CannotOpen) cannotOpen(fileName);
    if (icon.status != DecodedPicture::Status::Decoded) throw CommandFailure(texts::kInvalidIcon);
    return std::move(icon.pixels);
}

}  // namespace

PreviewPixels loadPicture(const std::string& fileName, FileSystem& files, PictureDecoder& decoder, int maxWidth,
                          int maxHeight, PreviewSizing sizing) {
    const std::string extension = extensionOf(fileName);
    const std::string key = lowerAscii(extension);
    if (key == "bmp") return readBitmapPicture(files, decoder, fileName, maxWidth, maxHeight, sizing);
    if (key == "ico") return readIcon(fileName, files, decoder);
    if (key == "emf") readMetafile(fileName, files, true);
    if (key == "wmf") readMetafile(fileName, files, false);
    throw CommandFailure(fillIn(texts::kUnknownExtension, {extension}));
}

}  // namespace velmic
