// What kind of file a run of bytes starts: its MIME type, libmagic's words
// for it and the extension that goes with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "filetype/mime_extensions.h"

struct magic_set;  // libmagic's own state, behind its magic_t

namespace velmic {

// How many leading bytes of a file to look at: with fewer, an office
// document (a zip inside) reads as a plain zip, and a tar as plain text.
inline constexpr std::size_t kTypeSampleSize = 4096;

inline constexpr char kUnknownMimeType[] = "application/octet-stream";

struct FileType {
    std::string mimeType = kUnknownMimeType;
    // libmagic's description, e.g. "PDF document, version 1.4"; empty when
    // its database could not be loaded.
    std::string description;
    // Without the dot; none when the type is unknown or the MIME table has none.
    std::optional<std::string> extension;

    bool known() const { return mimeType != kUnknownMimeType; }
    // The description up to its first comma, e.g. "PDF document".
    std::string name() const;
};

// The tool's own encrypted message, recognised by its signature.
inline constexpr char kEncryptedMessageMimeType[] = "application/x-velmic-encrypted";
inline constexpr char kEncryptedMessageDescription[] = "Velmic encrypted message";
inline constexpr char kEncryptedMessageExtension[] = "vlmc";
FileType encryptedMessageType();
// The unreleased first form of it, which this version names but cannot
// decrypt: no extension is proposed for it.
inline constexpr char kEarlierEncryptedMessageMimeType[] = "application/x-velmic-encrypted-v1";
inline constexpr char kEarlierEncryptedMessageDescription[] =
    "Velmic encrypted message of an earlier unreleased format";
FileType earlierEncryptedMessageType();
// Either of them, told by its signature; none for other bytes.
std::optional<FileType> velmicTypeOf(const std::uint8_t* bytes, std::size_t size);

// Recognises file types with libmagic's database. Loading the database
// takes a few milliseconds, so make one recogniser and ask it many times,
// from one thread at a time.
class FileTypeRecognizer {
public:
    struct Sources {
        // libmagic's default database (or the one the MAGIC variable names) when none.
        std::optional<std::string> magicDatabase;
        std::string mimeTable = kSystemMimeTable;
    };

    FileTypeRecognizer();
    explicit FileTypeRecognizer(const Sources& sources);
    ~FileTypeRecognizer();
    FileTypeRecognizer(const FileTypeRecognizer&) = delete;
    FileTypeRecognizer& operator=(const FileTypeRecognizer&) = delete;

    // False when libmagic's database could not be loaded: every file is then
    // of the unknown type. Windows' own recogniser is always there.
    bool canRecognise() const;

    // The type of a file that starts with these bytes; kTypeSampleSize of
    // them are enough. An encrypted message is told even without libmagic.
    FileType recognise(const std::uint8_t* bytes, std::size_t size);

private:
    [[maybe_unused]] ::magic_set* m_cookie = nullptr;  // libmagic's; Windows and the browser have none
    MimeExtensions m_extensions;
};

}  // namespace velmic
