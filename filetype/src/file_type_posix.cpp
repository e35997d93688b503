#include "filetype/file_type.h"

#include <magic.h>

namespace velmic {

FileTypeRecognizer::FileTypeRecognizer() : FileTypeRecognizer(Sources{}) {}

FileTypeRecognizer::FileTypeRecognizer(const Sources& sources) : m_extensions(MimeExtensions::load(sources.mimeTable)) {
    magic_t cookie = magic_open(MAGIC_MIME_TYPE);
    if (cookie == nullptr) return;
    const char* database = sources.magicDatabase ? sources.magicDatabase->c_str() : nullptr;
    if (magic_load(cookie, database) != 0) {
        magic_close(cookie);
        return;
    }
    m_cookie = cookie;
}

bool FileTypeRecognizer::canRecognise() const { return m_cookie != nullptr; }

FileTypeRecognizer::~FileTypeRecognizer() {
    if (m_cookie != nullptr) magic_close(m_cookie);
}

FileType FileTypeRecognizer::recognise(const std::uint8_t* bytes, std::size_t size) {
    // Our own container is known without libmagic, which has never heard of it.
    if (std::optional<FileType> own = velmicTypeOf(bytes, size)) return *own;
    FileType type;
    if (m_cookie == nullptr) return type;
    // The same loaded database answers both questions; only the form of the answer changes.
    if (magic_setflags(m_cookie, MAGIC_MIME_TYPE) == 0) {
        if (const char* mimeType = magic_buffer(m_cookie, bytes, size)) type.mimeType = mimeType;
    }
    if (magic_setflags(m_cookie, MAGIC_NONE) == 0) {
        if (const char* description = magic_buffer(m_cookie, bytes, size)) type.description = description;
    }
    type.extension = m_extensions.extensionFor(type.mimeType);
    return type;
}

}  // namespace velmic
