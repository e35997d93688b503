// The file-name extension that goes with a MIME type, as the system's MIME
// table (/etc/mime.types) lists it.
#pragma once

#include <istream>
#include <map>
#include <optional>
#include <string>

namespace velmic {

inline constexpr char kSystemMimeTable[] = "/etc/mime.types";

class MimeExtensions {
public:
    // The table in the mime.types layout: a type, then its extensions, one
    // type a line; "#" starts a comment.
    static MimeExtensions parse(std::istream& table);
    // An empty table when the file cannot be read: then no type has an extension.
    static MimeExtensions load(const std::string& path);

    // The extension without its dot: the first the table lists for the type,
    // but "txt" for plain text, and none for the unknown type.
    std::optional<std::string> extensionFor(const std::string& mimeType) const;

private:
    std::map<std::string, std::string> m_firstExtension;  // by lower-case type
};

}  // namespace velmic
