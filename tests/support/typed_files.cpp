/*
 * Builds the bytes in memory, from text through bytesOf or from raw header bytes.
 */
#include "typed_files.h"

namespace velmic::test {

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes pdfFile() {
    return bytesOf("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
}

Bytes pngFile() {
    const char header[] =
        "\x89PNG\r\n\x1A\n"
        "\0\0\0\x0DIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1F\x15\xC4\x89";
    // sizeof counts the zero that closes the literal, so one is taken off; the zeros inside stay,
    // since the length does not come from looking for an end.
    return Bytes(header, header + sizeof header - 1);
}

Bytes gzipFile() {
    Bytes bytes{0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0x03};
    const Bytes rest = patternBytes(200, 5);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

Bytes textFile() { return bytesOf("Dear diary,\nToday I hid a file in a picture of the beach.\n"); }

}  // namespace velmic::test
