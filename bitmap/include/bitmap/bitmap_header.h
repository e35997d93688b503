// What a BMP file's headers say about its picture: the one place where the
// program learns a bitmap's kind. Nothing here allocates by a field's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "files/file_io.h"

namespace velmic {

// The info header's kinds, told apart by its size.
enum class BitmapHeaderKind {
    Core,   // 12 bytes (OS/2 1.x): 16-bit sizes, 3-byte palette entries
    Os2v2,  // 16 to 64 bytes, other than the Windows sizes below
    Info,   // 40 bytes
    V2,     // 52 bytes: the colour masks in the header
    V3,     // 56 bytes: and the alpha mask
    V4,     // 108 bytes
    V5,     // 124 bytes
};

enum class BitmapCompression {
    None,
    Rle8,
    Rle4,
    Bitfields,
    AlphaBitfields,
    Jpeg,   // an embedded JPEG stream
    Png,    // an embedded PNG stream
    Other,  // anything else, such as OS/2's Huffman 1D and RLE24
};

struct BitMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;  // 0: every pixel opaque
};

// Width and height as the picture describes them: 16-bit and unsigned in a
// core header, 32-bit and signed in every other.
struct BitmapDimensions {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The BMP signature "BM" at the start of a file's two first bytes: what
// makes a file a bitmap for the carrier's probe and every reader.
constexpr bool isBitmapSignature(const std::uint8_t* firstBytes) {
    return firstBytes[0] == 'B' && firstBytes[1] == 'M';
}

// Offsets of the fields every kind has.
constexpr std::size_t kBitmapFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetOffset = 10;
constexpr std::size_t kInfoHeaderSizeOffset = 14;
// Bytes through the height field of a 32-bit header: enough to tell the size.
constexpr std::size_t kDimensionBytes = 26;
// The most that the headers and the masks behind an info header can take.
constexpr std::size_t kMaxBitmapHeaderBytes = kBitmapFileHeaderSize + 124 + 16;

// Reads width and height from the first kDimensionBytes of a file; a caller
// that lacks some of them passes them as it reads them (0xFF for missing).
BitmapDimensions readBitmapDimensions(const std::uint8_t* firstBytes);

struct BitmapHeader {
    BitmapHeaderKind kind = BitmapHeaderKind::Info;
    std::uint32_t headerSize = 0;  // the info header's own size field
    BitmapDimensions described;    // as the header gives them
    std::uint32_t width = 0;       // in pixels
    std::uint32_t height = 0;      // in pixels, whatever the row order
    bool topDown = false;          // first stored row is the top one
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    BitmapCompression compression = BitmapCompression::None;
    std::uint32_t compressionValue = 0;  // as stored
    std::uint32_t imageSize = 0;         // the stored size of the pixel data; often 0
    std::uint32_t colorsUsed = 0;        // as stored; 0 means the default
    std::uint32_t colorsImportant = 0;   // as stored
    // The palette: where it starts, the size of one entry (3 in a core
    // header, 4 in every other), how many entries the header declares, and
    // how many of them the pixels can index and the file has room for
    // before the pixel data (0 above 8 bits per pixel).
    std::int64_t paletteOffset = 0;
    std::uint32_t paletteEntrySize = 4;
    std::uint32_t declaredPaletteEntries = 0;
    std::uint32_t paletteEntries = 0;
    // The masks that pixels of 16 and 32 bits are read with: the stored ones
    // with bit fields, the defaults otherwise.
    BitMasks masks;
    std::int64_t pixelOffset = 0;  // where the pixel data starts
    std::int64_t rowStride = 0;    // bytes in a stored row of an uncompressed picture, padding included
    // A colour profile embedded in the file, which a V5 header alone can
    // name: where it starts and how many bytes it takes (0: none).
    std::int64_t profileOffset = 0;
    std::uint32_t profileSize = 0;

    bool empty() const { return width == 0 || height == 0; }
    bool hasPalette() const { return bitsPerPixel <= 8 && bitsPerPixel > 0; }
    bool compressedByRunLength() const {
        return compression == BitmapCompression::Rle8 || compression == BitmapCompression::Rle4;
    }
    // The bytes an uncompressed picture's rows take, the last row's padding
    // left out, which some writers omit.
    std::int64_t uncompressedPixelBytes() const;
    // The bytes the pixel data takes as stored: every row with its padding
    // for an uncompressed picture, the header's image size for compressed
    // data, and nothing when that size is not given.
    std::optional<std::int64_t> storedPixelBytes() const;
};

enum class BitmapHeaderError {
    None,
    ReadError,          // the file could not be read
    NotBitmap,          // no "BM" signature
    TruncatedHeader,    // the file ends inside the headers or the masks
    UnknownHeaderSize,  // an info header size no kind has
    BadPlanes,          // planes other than 1
    BadBitsPerPixel,    // a depth no kind has, or none for uncompressed pixels
    BadCompression,     // a compression this depth or row order cannot have
    BadSize,            // a negative width, or a height without a positive value
    BadPixelOffset,     // pixel data said to start inside the headers
};

struct BitmapHeaderResult {
    BitmapHeaderError error = BitmapHeaderError::None;
    BitmapHeader header;
    bool ok() const { return error == BitmapHeaderError::None; }
};

// Parses a file's first size bytes (up to kMaxBitmapHeaderBytes are used).
BitmapHeaderResult parseBitmapHeader(const std::uint8_t* bytes, std::size_t size);

// Reads and parses the headers from the input's current position, its start.
BitmapHeaderResult readBitmapHeader(InputFile& input);

}  // namespace velmic
