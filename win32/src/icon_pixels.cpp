#include "icon_pixels.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "files/utf16.h"

namespace velmic {
namespace {

// The bitmap's pixels as 32-bit BGRA words, rows from the top.
std::optional<std::vector<std::uint32_t>> pixelsOf(HDC screen, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return std::nullopt;
    return pixels;
}

class ScreenDc {
public:
    ScreenDc() : m_dc(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, m_dc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace

DecodedPicture pixelsOfIcon(HICON icon) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return {};
    BITMAP colourShape{};
    BITMAP maskShape{};
    DecodedPicture picture;
    if (GetObjectW(parts.hbmMask, sizeof maskShape, &maskShape) != 0) {
        // Without colour bitmap the mask holds the AND mask over the colours
        // (a monochrome icon): twice the icon's height.
        const bool colour =
            parts.hbmColor != nullptr && GetObjectW(parts.hbmColor, sizeof colourShape, &colourShape) != 0;
        const int width = maskShape.bmWidth;
        const int height = colour ? colourShape.bmHeight : maskShape.bmHeight / 2;
        ScreenDc screen;
        const auto mask = width > 0 && height > 0
                              ? pixelsOf(screen.get(), parts.hbmMask, width, height * (colour ? 1 : 2))
                              : std::nullopt;
        const auto colours = colour && mask ? pixelsOf(screen.get(), parts.hbmColor, width, height) : mask;
        if (mask && colours) {
            const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
            const std::size_t colourStart = colour ? 0 : count;
            bool anyAlpha = false;
            for (std::size_t i = 0; i < count && colour; ++i) anyAlpha = anyAlpha || ((*colours)[i] >> 24) != 0;
            picture.pixels.width = static_cast<std::uint32_t>(width);
            picture.pixels.height = static_cast<std::uint32_t>(height);
            picture.pixels.pixels.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t rgb = (*colours)[colourStart + i] & 0x00FFFFFFu;
                // An icon without its own alpha is transparent where its mask is set.
                const std::uint32_t alpha =
                    anyAlpha ? (*colours)[i] >> 24 : (((*mask)[i] & 0x00FFFFFFu) != 0 ? 0u : 0xFFu);
                picture.pixels.pixels[i] = alpha << 24 | rgb;
                picture.pixels.hasAlpha = picture.pixels.hasAlpha || alpha != 0xFF;
            }
            picture.status = DecodedPicture::Status::Decoded;
        }
    }
    if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
    if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
    return picture;
}

DecodedPicture systemIconPixels(const std::string& fileName) {
    const std::optional<std::wstring> name = utf16Of(fileName);
    if (!name) return {DecodedPicture::Status::CannotOpen, {}};
    const HANDLE file = CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {DecodedPicture::Status::CannotOpen, {}};
    CloseHandle(file);
    const auto icon = static_cast<HICON>(LoadImageW(nullptr, name->c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
    if (icon == nullptr) return {DecodedPicture::Status::Invalid, {}};
    DecodedPicture picture = pixelsOfIcon(icon);
    DestroyIcon(icon);
    return picture;
}

}  // namespace velmic
