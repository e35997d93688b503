#include "win32/wic_picture_decoder.h"

#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "files/little_endian.h"
#include "icon_pixels.h"

namespace velmic {
namespace {

// An icon file is a handful of small images; anything larger is not one.
constexpr std::int64_t kLargestIconFile = std::int64_t{16} << 20;
// The largest picture an icon image may claim (PNG images in icons are 256
// pixels across at most; a little room for odd ones).
constexpr std::int32_t kLargestIconSide = 1024;

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

DecodedPicture invalid() { return {DecodedPicture::Status::Invalid, {}}; }

template <class Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (m_pointer) m_pointer->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    Interface** out() { return &m_pointer; }

private:
    Interface* m_pointer = nullptr;
};

// COM for this thread for the length of one call: the worker calls from a
// thread of its own, which may or may not have COM started already.
class ComScope {
public:
    ComScope() : m_result(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    // A thread already in the other apartment model can still use WIC.
    bool usable() const { return SUCCEEDED(m_result) || m_result == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_result;
};

bool anyTranslucent(const std::vector<std::uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return (pixel >> 24) != 0xFF; });
}

DecodedPicture decodedPixels(std::uint32_t width, std::uint32_t height, std::vector<std::uint32_t> pixels) {
    DecodedPicture picture{DecodedPicture::Status::Decoded, {}};
    picture.pixels.width = width;
    picture.pixels.height = height;
    picture.pixels.hasAlpha = anyTranslucent(pixels);
    picture.pixels.pixels = std::move(pixels);
    return picture;
}

// The bytes a bitmap-form icon image needs: header, colour table, picture
// and mask. The loader is handed only images that hold them.
bool bitmapImageComplete(const std::uint8_t* image, std::size_t size) {
    if (size < 40) return false;
    const std::uint32_t headerSize = readLittle32(image);
    const auto width = static_cast<std::int32_t>(readLittle32(image + 4));
    const auto doubleHeight = static_cast<std::int32_t>(readLittle32(image + 8));
    const std::uint32_t planes = readLittle16(image + 12);
    const std::uint32_t bits = readLittle16(image + 14);
    const std::uint32_t compression = readLittle32(image + 16);
    const std::uint32_t coloursUsed = readLittle32(image + 32);
    if (headerSize < 40 || headerSize > size || planes != 1 || compression != BI_RGB) return false;
    if (width <= 0 || width > kLargestIconSide || doubleHeight <= 0 || doubleHeight > 2 * kLargestIconSide ||
        doubleHeight % 2 != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const std::uint64_t height = static_cast<std::uint64_t>(doubleHeight) / 2;
    std::uint64_t colours = 0;
    if (bits <= 8) colours = coloursUsed != 0 ? coloursUsed : std::uint64_t{1} << bits;
    if (colours > 256) return false;
    const auto rowBytes = [width](std::uint64_t depth) { return (width * depth + 31) / 32 * 4; };
    const std::uint64_t needed = headerSize + colours * 4 + (rowBytes(bits) + rowBytes(1)) * height;
    return needed <= size;
}

}  // namespace

DecodedPicture WicPictureDecoder::decodeIcon(const std::string& fileName) {
    auto input = m_files.openForReading(fileName);
    if (!input) return {DecodedPicture::Status::CannotOpen, {}};
    const std::int64_t length = input->length();
    if (length < 0) return {DecodedPicture::Status::CannotOpen, {}};
    if (length < 6 + 16 || length > kLargestIconFile) return invalid();
    std::vector<std::uint8_t> file(static_cast<std::size_t>(length));
    if (readFully(*input, file.data(), file.size()) != length) return {DecodedPicture::Status::CannotOpen, {}};

    // The directory (its header checked by the picture loader), then one
    // entry per image.
    const std::uint32_t count = readLittle16(file.data() + 4);
    if (count == 0 || 6 + std::uint64_t{count} * 16 > file.size()) return invalid();
    const std::uint8_t* entry = file.data() + 6;
    const std::uint64_t imageSize = readLittle32(entry + 8);
    const std::uint64_t imageOffset = readLittle32(entry + 12);
    if (imageSize == 0 || imageOffset + imageSize > file.size()) return invalid();
    const std::uint8_t* image = file.data() + imageOffset;
    const bool png =
        imageSize >= sizeof(kPngSignature) && std::memcmp(image, kPngSignature, sizeof(kPngSignature)) == 0;
    if (!png && !bitmapImageComplete(image, imageSize)) return invalid();

    // The entry's size, 0 meaning 256; a PNG image has its own.
    const int width = entry[0] == 0 ? 256 : entry[0];
    const int height = entry[1] == 0 ? 256 : entry[1];
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(image), static_cast<DWORD>(imageSize), TRUE, 0x00030000,
                                          png ? 0 : width, png ? 0 : height, LR_DEFAULTCOLOR);
    if (!icon) return invalid();
    DecodedPicture picture = pixelsOfIcon(icon);
    DestroyIcon(icon);
    if (picture.status != DecodedPicture::Status::Decoded) return invalid();
    return picture;
}

DecodedPicture WicPictureDecoder::decodeEmbedded(const std::vector<std::uint8_t>& bytes, BitmapCompression format,
                                                 int maxWidth, int maxHeight) {
    if (bytes.empty() || bytes.size() > MAXDWORD || maxWidth < 1 || maxHeight < 1) return invalid();
    const ComScope com;
    if (!com.usable()) return invalid();
    ComPointer<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.out()))))
        return invalid();
    ComPointer<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))))
        return invalid();
    // The bitmap's compression decides the reader, not the bytes.
    const GUID& container = format == BitmapCompression::Jpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng;
    ComPointer<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoder(container, nullptr, decoder.out())) ||
        FAILED(decoder->Initialize(stream.get(), WICDecodeMetadataCacheOnDemand)))
        return invalid();
    ComPointer<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) || width == 0 ||
        height == 0)
        return invalid();

    // At its own size, or each side bounded on its own, as the Linux
    // window's reader scales.
    const UINT shownWidth = std::min(width, static_cast<UINT>(maxWidth));
    const UINT shownHeight = std::min(height, static_cast<UINT>(maxHeight));
    IWICBitmapSource* source = frame.get();
    ComPointer<IWICBitmapScaler> scaler;
    if (shownWidth != width || shownHeight != height) {
        if (FAILED(factory->CreateBitmapScaler(scaler.out())) ||
            FAILED(scaler->Initialize(frame.get(), shownWidth, shownHeight, WICBitmapInterpolationModeFant)))
            return invalid();
        source = scaler.get();
    }
    // Blue, green, red and alpha bytes, not premultiplied: 0xAARRGGBB words.
    ComPointer<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return invalid();
    std::vector<std::uint32_t> pixels(std::size_t{shownWidth} * shownHeight);
    const UINT stride = shownWidth * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(pixels.data()))))
        return invalid();
    return decodedPixels(shownWidth, shownHeight, std::move(pixels));
}

}  // namespace velmic
