// Windows' own recogniser: urlmon's FindMimeFromData for the type, the
// registry's MIME database for its extension and the shell's name for it,
// and a short table of usual extensions where the registry is silent.
#include <urlmon.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "files/utf16.h"
#include "filetype/file_type.h"

namespace velmic {
namespace {

// A string value under HKEY_CLASSES_ROOT; empty when there is none.
std::wstring classesValue(const std::wstring& key, const wchar_t* value) {
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
            ERROR_SUCCESS ||
        size < sizeof(wchar_t))
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return {};
    text.resize(size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

// Where FindMimeFromData names a type the registry gives no extension for.
// FindMimeFromData knows few types; these are the names it gives them.
std::optional<std::string> usualExtension(std::string_view mimeType) {
    // clang-format off
    static constexpr std::pair<std::string_view, std::string_view> kUsual[] = {
        {"text/plain", "txt"},
        {"text/html", "html"},
        {"text/xml", "xml"},
        {"text/richtext", "rtf"},
        {"application/pdf", "pdf"},
        {"application/postscript", "ps"},
        {"application/x-zip-compressed", "zip"},
        {"application/x-gzip-compressed", "gz"},
        {"application/x-compressed", "tgz"},
        {"application/java", "class"},
        {"application/x-msdownload", "exe"},
        {"image/bmp", "bmp"},
        {"image/gif", "gif"},
        {"image/pjpeg", "jpg"},
        {"image/jpeg", "jpg"},
        {"image/x-png", "png"},
        {"image/png", "png"},
        {"image/tiff", "tif"},
        {"image/x-xbitmap", "xbm"},
        {"audio/wav", "wav"},
        {"audio/x-aiff", "aif"},
        {"audio/basic", "au"},
        {"audio/mid", "mid"},
        {"video/avi", "avi"},
        {"video/mpeg", "mpg"},
    };
    // clang-format on
    for (const auto& [type, extension] : kUsual) {
        if (mimeType == type) return std::string(extension);
    }
    return std::nullopt;
}

}  // namespace

FileTypeRecognizer::FileTypeRecognizer() : FileTypeRecognizer(Sources{}) {}

// Windows' recogniser takes no database and no table of its own.
FileTypeRecognizer::FileTypeRecognizer(const Sources&) {}

FileTypeRecognizer::~FileTypeRecognizer() = default;

bool FileTypeRecognizer::canRecognise() const { return true; }

FileType FileTypeRecognizer::recognise(const std::uint8_t* bytes, std::size_t size) {
    // Velmic's own container is known without the platform, which has never heard of it.
    if (std::optional<FileType> own = velmicTypeOf(bytes, size)) return *own;
    FileType type;
    wchar_t* mimeType = nullptr;
    const auto sampleSize = static_cast<DWORD>(std::min<std::size_t>(size, kTypeSampleSize));
    // FindMimeFromData does not write to the buffer, whatever its signature says.
    if (::FindMimeFromData(nullptr, nullptr, const_cast<std::uint8_t*>(bytes), sampleSize, nullptr,
                           FMFD_ENABLEMIMESNIFFING, &mimeType, 0) == S_OK &&
        mimeType != nullptr) {
        type.mimeType = utf8Of(mimeType);
        ::CoTaskMemFree(mimeType);
    }
    if (!type.known()) return type;

    const std::wstring dottedExtension =
        classesValue(L"MIME\\Database\\Content Type\\" + utf16Text(type.mimeType), L"Extension");
    if (dottedExtension.size() > 1 && dottedExtension[0] == L'.') {
        type.extension = utf8Of(dottedExtension.c_str() + 1);
        // The shell's name for files of that extension, through their class.
        const std::wstring fileClass = classesValue(dottedExtension, nullptr);
        if (!fileClass.empty()) type.description = utf8Of(classesValue(fileClass, nullptr).c_str());
    } else {
        type.extension = usualExtension(type.mimeType);
    }
    // Where the shell has no name for the type, Explorer's own words for
    // such a file: "PDF File".
    if (type.description.empty()) {
        if (!type.extension) {
            type.description = type.mimeType;
            return type;
        }
        for (const char c : *type.extension)
            type.description += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        type.description += " File";
    }
    return type;
}

}  // namespace velmic
