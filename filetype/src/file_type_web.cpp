// The browser's recogniser: the page has no libmagic and no system MIME
// table, so the built-in table of common types answers.
#include "crypto/container_layout.h"
#include "filetype/built_in_file_types.h"
#include "filetype/file_type.h"

namespace velmic {

FileTypeRecognizer::FileTypeRecognizer() : FileTypeRecognizer(Sources{}) {}

// The table needs no database, and no MIME table names its extensions.
FileTypeRecognizer::FileTypeRecognizer(const Sources&) {}

FileTypeRecognizer::~FileTypeRecognizer() = default;

bool FileTypeRecognizer::canRecognise() const { return true; }

FileType FileTypeRecognizer::recognise(const std::uint8_t* bytes, std::size_t size) {
    if (hasContainerSignature(bytes, size)) return encryptedMessageType();
    return builtInFileType(bytes, size).value_or(FileType{});
}

}  // namespace velmic
