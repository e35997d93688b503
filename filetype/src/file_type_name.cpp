// What a file type is called, and Velmic's own encrypted message, the same
// with every platform's recogniser.
#include "crypto/container_layout.h"
#include "filetype/file_type.h"

namespace velmic {

std::string FileType::name() const { return description.substr(0, description.find(',')); }

FileType encryptedMessageType() {
    return {kEncryptedMessageMimeType, kEncryptedMessageDescription, kEncryptedMessageExtension};
}

FileType earlierEncryptedMessageType() {
    return {kEarlierEncryptedMessageMimeType, kEarlierEncryptedMessageDescription, std::nullopt};
}

std::optional<FileType> velmicTypeOf(const std::uint8_t* bytes, std::size_t size) {
    if (hasContainerSignature(bytes, size)) return encryptedMessageType();
    if (startsWithSignature(bytes, size, kEarlierContainerSignature)) return earlierEncryptedMessageType();
    return std::nullopt;
}

}  // namespace velmic
