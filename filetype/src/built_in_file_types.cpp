#include "filetype/built_in_file_types.h"

#include <algorithm>
#include <string_view>

namespace velmic {
namespace {

struct Sample {
    const std::uint8_t* bytes;
    std::size_t size;

    std::string_view text() const { return {reinterpret_cast<const char*>(bytes), size}; }
    bool has(std::size_t offset, std::string_view expected) const {
        return offset <= size && text().substr(offset).substr(0, expected.size()) == expected;
    }
    bool contains(std::string_view expected) const { return text().find(expected) != std::string_view::npos; }
};

FileType typeOf(const char* mimeType, const char* description, const char* extension) {
    return {mimeType, description, std::string(extension)};
}

// A zip archive, and the documents kept in one: the office formats name
// their kind in the archive's first entries.
FileType zipType(const Sample& sample) {
    // OpenDocument and EPUB store an uncompressed entry "mimetype" first.
    if (sample.has(30, "mimetype")) {
        if (sample.has(38, "application/vnd.oasis.opendocument.text"))
            return typeOf("application/vnd.oasis.opendocument.text", "OpenDocument Text", "odt");
        if (sample.has(38, "application/vnd.oasis.opendocument.spreadsheet"))
            return typeOf("application/vnd.oasis.opendocument.spreadsheet", "OpenDocument Spreadsheet", "ods");
        if (sample.has(38, "application/vnd.oasis.opendocument.presentation"))
            return typeOf("application/vnd.oasis.opendocument.presentation", "OpenDocument Presentation", "odp");
        if (sample.has(38, "application/epub+zip")) return typeOf("application/epub+zip", "EPUB document", "epub");
    }
    // Office Open XML: a content-types entry and a part folder for the kind.
    if (sample.contains("[Content_Types].xml") || sample.contains("_rels/.rels")) {
        if (sample.contains("word/"))
            return typeOf("application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                          "Microsoft Word 2007+", "docx");
        if (sample.contains("xl/"))
            return typeOf("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "Microsoft Excel 2007+",
                          "xlsx");
        if (sample.contains("ppt/"))
            return typeOf("application/vnd.openxmlformats-officedocument.presentationml.presentation",
                          "Microsoft PowerPoint 2007+", "pptx");
    }
    if (sample.has(30, "META-INF/")) return typeOf("application/java-archive", "Java archive data (JAR)", "jar");
    return typeOf("application/zip", "Zip archive data", "zip");
}

// The ISO media family by its major brand.
FileType isoMediaType(const Sample& sample) {
    if (sample.has(8, "qt  ")) return typeOf("video/quicktime", "Apple QuickTime movie", "mov");
    if (sample.has(8, "M4A ")) return typeOf("audio/x-m4a", "ISO Media, Apple iTunes ALAC/AAC-LC (.M4A) Audio", "m4a");
    if (sample.has(8, "3gp")) return typeOf("video/3gpp", "ISO Media, MPEG v4 system, 3GPP", "3gp");
    if (sample.has(8, "heic") || sample.has(8, "heix") || sample.has(8, "mif1"))
        return typeOf("image/heic", "ISO Media, HEIF Image", "heic");
    if (sample.has(8, "avif")) return typeOf("image/avif", "ISO Media, AVIF Image", "avif");
    return typeOf("video/mp4", "ISO Media, MP4 video", "mp4");
}

// Letters, digits, punctuation and white space in UTF-8, and nothing a text
// never holds (NUL, most control characters, broken sequences). A sample
// that stops inside a character is still text.
bool looksLikeText(const Sample& sample) {
    if (sample.size == 0) return false;
    std::size_t i = 0;
    while (i < sample.size) {
        const std::uint8_t c = sample.bytes[i];
        if (c < 0x80) {
            const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B;
            if (control || c == 0x7F) return false;
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        else
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k == sample.size) return true;
            if ((sample.bytes[i + k] & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool isAscii(const Sample& sample) {
    return std::all_of(sample.bytes, sample.bytes + sample.size, [](std::uint8_t c) { return c < 0x80; });
}

// The markup languages, told by how their text begins.
std::optional<FileType> markupType(const Sample& sample) {
    std::string_view text = sample.text();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    const auto startsWith = [&text](std::string_view prefix) {
        if (text.size() < prefix.size()) return false;
        return std::equal(prefix.begin(), prefix.end(), text.begin(),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    if (startsWith("<!doctype html") || startsWith("<html")) return typeOf("text/html", "HTML document", "html");
    if (startsWith("<svg") || (startsWith("<?xml") && sample.contains("<svg")))
        return typeOf("image/svg+xml", "SVG Scalable Vector Graphics image", "svg");
    if (startsWith("<?xml")) return typeOf("text/xml", "XML document", "xml");
    if (startsWith("{\\rtf")) return typeOf("text/rtf", "Rich Text Format data", "rtf");
    return std::nullopt;
}

}  // namespace

std::optional<FileType> builtInFileType(const std::uint8_t* bytes, std::size_t size) {
    const Sample sample{bytes, std::min(size, kTypeSampleSize)};
    if (sample.has(0, "%PDF-")) return typeOf("application/pdf", "PDF document", "pdf");
    if (sample.has(0, "PK\x03\x04")) return zipType(sample);
    if (sample.has(0, "\x89PNG\r\n\x1A\n")) return typeOf("image/png", "PNG image data", "png");
    if (sample.has(0, "\xFF\xD8\xFF")) return typeOf("image/jpeg", "JPEG image data", "jpg");
    if (sample.has(0, "GIF87a") || sample.has(0, "GIF89a")) return typeOf("image/gif", "GIF image data", "gif");
    if (sample.has(0, "RIFF") && sample.has(8, "WEBP")) return typeOf("image/webp", "Web/P image", "webp");
    if (sample.has(0, "RIFF") && sample.has(8, "WAVE")) return typeOf("audio/x-wav", "WAVE audio", "wav");
    if (sample.has(0, "RIFF") && sample.has(8, "AVI ")) return typeOf("video/x-msvideo", "AVI video", "avi");
    // Named as libmagic names a bitmap (its signature and the header size
    // behind it), for the recovered file's name: whether a carrier is a
    // bitmap the carrier can hide in is the bitmap library's to say.
    if (sample.has(0, "BM") && sample.size >= 18) return typeOf("image/bmp", "PC bitmap", "bmp");
    if (sample.has(0, std::string_view("\0\0\1\0", 4)))
        return typeOf("image/vnd.microsoft.icon", "MS Windows icon resource", "ico");
    if (sample.has(0, std::string_view("II*\0", 4)) || sample.has(0, std::string_view("MM\0*", 4)))
        return typeOf("image/tiff", "TIFF image data", "tif");
    if (sample.has(0, "ID3")) return typeOf("audio/mpeg", "Audio file with ID3", "mp3");
    // An MPEG audio frame: eleven set sync bits, MPEG-1 layer III.
    if (sample.size >= 2 && sample.bytes[0] == 0xFF && (sample.bytes[1] & 0xFE) == 0xFA)
        return typeOf("audio/mpeg", "MPEG ADTS, layer III", "mp3");
    if (sample.has(4, "ftyp")) return isoMediaType(sample);
    if (sample.has(0, "\x1A\x45\xDF\xA3")) {
        if (sample.contains("webm")) return typeOf("video/webm", "WebM", "webm");
        return typeOf("video/x-matroska", "Matroska data", "mkv");
    }
    if (sample.has(0, "OggS")) return typeOf("audio/ogg", "Ogg data", "ogg");
    if (sample.has(0, "fLaC")) return typeOf("audio/flac", "FLAC audio bitstream data", "flac");
    if (sample.has(0, "\x1F\x8B")) return typeOf("application/gzip", "gzip compressed data", "gz");
    if (sample.has(0, "7z\xBC\xAF\x27\x1C")) return typeOf("application/x-7z-compressed", "7-zip archive data", "7z");
    if (sample.has(0, "Rar!\x1A\x07")) return typeOf("application/x-rar", "RAR archive data", "rar");
    if (sample.has(0, "BZh")) return typeOf("application/x-bzip2", "bzip2 compressed data", "bz2");
    if (sample.has(0,
                   "\xFD"
                   "7zXZ"))
        return typeOf("application/x-xz", "XZ compressed data", "xz");
    if (sample.has(257, "ustar")) return typeOf("application/x-tar", "POSIX tar archive", "tar");
    if (sample.has(0,
                   "\x7F"
                   "ELF"))
        return typeOf("application/x-executable", "ELF executable", "elf");
    if (sample.has(0, "MZ") && sample.size >= 64) return typeOf("application/x-dosexec", "MS-DOS executable", "exe");
    if (sample.has(0, "SQLite format 3")) return typeOf("application/vnd.sqlite3", "SQLite 3.x database", "sqlite");
    if (!looksLikeText(sample)) return std::nullopt;
    if (auto markup = markupType(sample)) return markup;
    return typeOf("text/plain", isAscii(sample) ? "ASCII text" : "Unicode text, UTF-8 text", "txt");
}

}  // namespace velmic
