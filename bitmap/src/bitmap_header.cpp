/*
 * Turns the first bytes of a BMP file into a BitmapHeader, or into the first error met.
 * readBitmapHeader fills a buffer from the file and hands it to parseBitmapHeader, which works on
 * bytes alone. The parser goes by the header's size first, since that decides where the fields
 * lie, then settles dimensions, compression, masks, palette and row stride in that order, as each
 * step uses results of the ones before. Length checks come ahead of the reads they cover, so the
 * helpers index the bytes without checking. The two size methods of BitmapHeader rely on the
 * stride and height the parser has accepted.
 */
#include "bitmap/bitmap_header.h"

#include <algorithm>
#include <array>
#include <limits>

#include "files/little_endian.h"

namespace velmic {
namespace {

// The size a header states in its own first field, which is also what tells the kinds apart.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kSmallestOs2v2HeaderSize = 16;
constexpr std::uint32_t kLargestOs2v2HeaderSize = 64;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV2HeaderSize = 52;
constexpr std::uint32_t kV3HeaderSize = 56;
constexpr std::uint32_t kV4HeaderSize = 108;
constexpr std::uint32_t kV5HeaderSize = 124;

// Absolute offsets of the info header's fields.
constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;
// A core header stores its sides in 16 bits, so its later fields sit earlier: its planes share
// offset 22 with the height of the other kinds. The kind must be known before any of these is
// read.
constexpr std::size_t kCoreHeightOffset = 20;
constexpr std::size_t kCorePlanesOffset = 22;
constexpr std::size_t kCoreBitsOffset = 24;
constexpr std::size_t kPlanesOffset = 26;
constexpr std::size_t kBitsOffset = 28;
constexpr std::size_t kCompressionOffset = 30;
constexpr std::size_t kImageSizeOffset = 34;
constexpr std::size_t kColorsUsedOffset = 46;
constexpr std::size_t kColorsImportantOffset = 50;
constexpr std::size_t kMasksOffset = 54;  // in a V2 header and later, or just behind an info header
constexpr std::size_t kColourSpaceOffset = 70;
// Unlike the offsets above, the value stored here counts from the info header, so the file
// header's size has to be added to it.
constexpr std::size_t kProfileDataOffset = 126;  // from the start of the info header
constexpr std::size_t kProfileSizeOffset = 130;

// A V5 header's colour space whose profile is stored in the file ('MBED').
constexpr std::uint32_t kEmbeddedProfile = 0x4D424544;

// Stored compression values of the Windows headers.
enum : std::uint32_t {
    kStoredNone = 0,
    kStoredRle8 = 1,
    kStoredRle4 = 2,
    kStoredBitfields = 3,
    kStoredJpeg = 4,
    kStoredPng = 5,
    kStoredAlphaBitfields = 6,
};

constexpr auto read16 = readLittle16;
constexpr auto read32 = readLittle32;

// Exact sizes are matched first because 40, 52 and 56 also fall in the OS/2 2.x range of 16 to 64.
// A size of 64 or 20 therefore gives Os2v2, while 40 gives Info; a size such as 100 is refused and
// leaves kind untouched.
bool kindOfSize(std::uint32_t size, BitmapHeaderKind& kind) {
    switch (size) {
    case kCoreHeaderSize: kind = BitmapHeaderKind::Core; return true;
    case kInfoHeaderSize: kind = BitmapHeaderKind::Info; return true;
    case kV2HeaderSize: kind = BitmapHeaderKind::V2; return true;
    case kV3HeaderSize: kind = BitmapHeaderKind::V3; return true;
    case kV4HeaderSize: kind = BitmapHeaderKind::V4; return true;
    case kV5HeaderSize: kind = BitmapHeaderKind::V5; return true;
    default: break;
    }
    // OS/2 2.x headers may stop after any field from the sixteenth byte on.
    if (size >= kSmallestOs2v2HeaderSize && size <= kLargestOs2v2HeaderSize) {
        kind = BitmapHeaderKind::Os2v2;
        return true;
    }
    return false;
}

// The header's 32-bit field at offset, or 0 where a short OS/2 2.x header
// stops before it.
std::uint32_t optionalField(const std::uint8_t* bytes, std::uint32_t headerSize, std::size_t offset) {
    // The field's last byte must lie inside the header. With a 16-byte header the limit is 14 + 16
    // = 30, so the compression field at 30 counts as 0, which means uncompressed; with a 40-byte
    // one the limit is 54 and the field at 50 is just inside.
    return offset + 4 <= kBitmapFileHeaderSize + headerSize ? read32(bytes + offset) : 0;
}

// Values 0 to 2 mean the same in every kind of header, so they are settled before the kind is
// looked at.
BitmapCompression classify(BitmapHeaderKind kind, std::uint32_t stored, std::uint16_t bitsPerPixel) {
    switch (stored) {
    case kStoredNone: return BitmapCompression::None;
    case kStoredRle8: return BitmapCompression::Rle8;
    case kStoredRle4: return BitmapCompression::Rle4;
    default: break;
    }
    // OS/2 gives 3 and 4 to Huffman 1D and RLE24 instead; a 40-byte header
    // may be OS/2's, and then only its 24 bits tell RLE24 from JPEG.
    if (kind == BitmapHeaderKind::Os2v2) return BitmapCompression::Other;
    switch (stored) {
    case kStoredBitfields: return BitmapCompression::Bitfields;
    case kStoredJpeg:
        // An info header with value 4 and 24 bits becomes Other, which passes the header checks
        // and is left for the caller to turn down.
        return kind == BitmapHeaderKind::Info && bitsPerPixel == 24 ? BitmapCompression::Other
                                                                    : BitmapCompression::Jpeg;
    case kStoredPng: return BitmapCompression::Png;
    case kStoredAlphaBitfields: return BitmapCompression::AlphaBitfields;
    default: return BitmapCompression::Other;
    }
}

bool uncompressedDepth(std::uint16_t bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
    case 64: return true;
    default: return false;
    }
}

// Needs topDown, the depth and the compression to be set already. For the embedded formats and
// Other the depth is not judged: it says nothing about how their data is to be read here.
BitmapHeaderError checkCompression(const BitmapHeader& header) {
    const std::uint16_t bits = header.bitsPerPixel;
    switch (header.compression) {
    case BitmapCompression::None:
        return uncompressedDepth(bits) ? BitmapHeaderError::None : BitmapHeaderError::BadBitsPerPixel;
    case BitmapCompression::Rle8:
    case BitmapCompression::Rle4: {
        // Run-length data is always stored bottom-up.
        const std::uint16_t wanted = header.compression == BitmapCompression::Rle8 ? 8 : 4;
        return bits == wanted && !header.topDown ? BitmapHeaderError::None : BitmapHeaderError::BadCompression;
    }
    case BitmapCompression::Bitfields:
    case BitmapCompression::AlphaBitfields:
        return bits == 16 || bits == 32 ? BitmapHeaderError::None : BitmapHeaderError::BadCompression;
    case BitmapCompression::Jpeg:
    case BitmapCompression::Png:
    case BitmapCompression::Other: return BitmapHeaderError::None;
    }
    return BitmapHeaderError::BadCompression;
}

// Bytes of masks stored behind the info header rather than inside it.
std::uint32_t masksBehindHeader(const BitmapHeader& header) {
    // Later Windows headers hold the masks within their own size, so counting them again would
    // push the palette offset too far.
    if (header.kind != BitmapHeaderKind::Info) return 0;
    // Three 32-bit masks make 12 bytes; the alpha mask makes it 16.
    if (header.compression == BitmapCompression::Bitfields) return 12;
    if (header.compression == BitmapCompression::AlphaBitfields) return 16;
    return 0;
}

// The caller must have checked that the masks lie within bytes. One offset serves both layouts,
// because a 40-byte header ends at 14 + 40 = 54, exactly where longer headers keep their red mask.
BitMasks masksOf(const BitmapHeader& header, const std::uint8_t* bytes) {
    const bool bitfields =
        header.compression == BitmapCompression::Bitfields || header.compression == BitmapCompression::AlphaBitfields;
    if (bitfields) {
        BitMasks masks;
        masks.red = read32(bytes + kMasksOffset);
        masks.green = read32(bytes + kMasksOffset + 4);
        masks.blue = read32(bytes + kMasksOffset + 8);
        // An alpha mask is stored in a V3 header and later, and behind an info header with alpha bit fields.
        const bool alphaStored =
            header.kind == BitmapHeaderKind::V3 || header.kind == BitmapHeaderKind::V4 ||
            header.kind == BitmapHeaderKind::V5 ||
            (header.kind == BitmapHeaderKind::Info && header.compression == BitmapCompression::AlphaBitfields);
        // A V2 header ends at 14 + 52 = 66, where the alpha mask would begin; reading it there
        // would take palette or pixel bytes for a mask. Alpha stays at its default instead.
        if (alphaStored) masks.alpha = read32(bytes + kMasksOffset + 12);
        return masks;
    }
    if (header.compression != BitmapCompression::None) return {};
    // Without stored masks, 16 bits hold five bits for each colour, and the top bit belongs to no
    // channel.
    if (header.bitsPerPixel == 16) return {0x7C00, 0x03E0, 0x001F, 0};
    if (header.bitsPerPixel == 24 || header.bitsPerPixel == 32) return {0xFF0000, 0x00FF00, 0x0000FF, 0};
    return {};
}

bool storedUncompressed(BitmapCompression compression) {
    return compression == BitmapCompression::None || compression == BitmapCompression::Bitfields ||
           compression == BitmapCompression::AlphaBitfields;
}

// Rows are padded to whole groups of 32 bits. Five pixels of 24 bits are 120 bits: (120 + 31) / 32
// = 4 groups, so 16 bytes for 15 of data. The product is taken in 64 bits because a wide picture's
// bit count exceeds 32.
std::int64_t strideOf(std::uint32_t width, std::uint16_t bitsPerPixel) {
    return static_cast<std::int64_t>((std::uint64_t{width} * bitsPerPixel + 31) / 32 * 4);
}

}  // namespace

// The caller must supply the bytes up to the end of the height field: 22 for a core header, 26 for
// the others. Core sides are unsigned, while the others are signed and returned with their sign, a
// negative height marking rows stored from the top.
BitmapDimensions readBitmapDimensions(const std::uint8_t* firstBytes) {
    if (read32(firstBytes + kInfoHeaderSizeOffset) == kCoreHeaderSize)
        return {read16(firstBytes + kWidthOffset), read16(firstBytes + kCoreHeightOffset)};
    return {static_cast<std::int32_t>(read32(firstBytes + kWidthOffset)),
            static_cast<std::int32_t>(read32(firstBytes + kHeightOffset))};
}

std::int64_t BitmapHeader::uncompressedPixelBytes() const {
    if (empty()) return 0;
    const auto lastRow = static_cast<std::int64_t>((std::uint64_t{width} * bitsPerPixel + 7) / 8);
    // The last row counts without its padding, so a file that ends right after its last pixel is
    // still long enough. Five pixels of 24 bits in two rows need 16 + 15 = 31 bytes, not 32.
    return rowStride * (std::int64_t{height} - 1) + lastRow;
}

std::optional<std::int64_t> BitmapHeader::storedPixelBytes() const {
    // Here the padding of the last row is included, and the header's own image size is ignored, as
    // the dimensions already determine it.
    if (storedUncompressed(compression)) return rowStride * std::int64_t{height};
    // For compressed data only the header can tell the size; 0 means it does not, and the caller
    // has to find another bound.
    if (imageSize == 0) return std::nullopt;
    return std::int64_t{imageSize};
}

BitmapHeaderResult parseBitmapHeader(const std::uint8_t* bytes, std::size_t size) {
    BitmapHeaderResult result;
    BitmapHeader& header = result.header;
    // The result goes back with the fields read so far, since header refers into it; a caller can
    // still show what a refused header said.
    const auto fail = [&result](BitmapHeaderError error) {
        result.error = error;
        return result;
    };

    if (size < 2 || !isBitmapSignature(bytes)) return fail(BitmapHeaderError::NotBitmap);
    if (size < kInfoHeaderSizeOffset + 4) return fail(BitmapHeaderError::TruncatedHeader);
    header.headerSize = read32(bytes + kInfoHeaderSizeOffset);
    if (!kindOfSize(header.headerSize, header.kind)) return fail(BitmapHeaderError::UnknownHeaderSize);
    // From here on the fields within the header's stated size can be read without further checks.
    if (size < kBitmapFileHeaderSize + header.headerSize) return fail(BitmapHeaderError::TruncatedHeader);

    header.pixelOffset = read32(bytes + kPixelOffsetOffset);
    header.described = readBitmapDimensions(bytes);
    if (header.kind == BitmapHeaderKind::Core) {
        header.planes = read16(bytes + kCorePlanesOffset);
        header.bitsPerPixel = read16(bytes + kCoreBitsOffset);
        header.paletteEntrySize = 3;
    } else {
        header.planes = read16(bytes + kPlanesOffset);
        header.bitsPerPixel = read16(bytes + kBitsOffset);
        header.compressionValue = optionalField(bytes, header.headerSize, kCompressionOffset);
        header.imageSize = optionalField(bytes, header.headerSize, kImageSizeOffset);
        header.colorsUsed = optionalField(bytes, header.headerSize, kColorsUsedOffset);
        header.colorsImportant = optionalField(bytes, header.headerSize, kColorsImportantOffset);
        header.compression = classify(header.kind, header.compressionValue, header.bitsPerPixel);
    }

    const BitmapDimensions& described = header.described;
    // The lowest 32-bit value has no positive counterpart, so negating it below would overflow. A
    // height of -100 becomes 100 rows with topDown set.
    if (described.width < 0 || described.height == std::numeric_limits<std::int32_t>::min())
        return fail(BitmapHeaderError::BadSize);
    header.width = static_cast<std::uint32_t>(described.width);
    header.topDown = described.height < 0;
    header.height = static_cast<std::uint32_t>(header.topDown ? -described.height : described.height);

    if (header.planes != 1) return fail(BitmapHeaderError::BadPlanes);
    const BitmapHeaderError compressionError = checkCompression(header);
    if (compressionError != BitmapHeaderError::None) return fail(compressionError);

    const std::uint32_t maskBytes = masksBehindHeader(header);
    // Masks behind an info header lie beyond the size checked above, so the length is checked
    // again before masksOf reads them.
    if (size < kBitmapFileHeaderSize + header.headerSize + maskBytes) return fail(BitmapHeaderError::TruncatedHeader);
    header.masks = masksOf(header, bytes);

    header.paletteOffset = std::int64_t{kBitmapFileHeaderSize} + header.headerSize + maskBytes;
    // Pixels may not begin inside the headers or masks. This also keeps the room computed for the
    // palette from being negative.
    if (header.pixelOffset < header.paletteOffset) return fail(BitmapHeaderError::BadPixelOffset);
    if (header.hasPalette()) {
        const std::uint32_t fullPalette = std::uint32_t{1} << header.bitsPerPixel;
        header.declaredPaletteEntries =
            header.kind == BitmapHeaderKind::Core || header.colorsUsed == 0 ? fullPalette : header.colorsUsed;
        // The palette ends where the pixels begin, whatever the header declares. A core header's
        // palette starts at 14 + 12 = 26, so pixels at 74 leave 48 / 3 = 16 entries.
        const std::int64_t room = (header.pixelOffset - header.paletteOffset) / header.paletteEntrySize;
        // The declared count is kept apart from the usable one: 300 declared colours at 8 bits
        // give at most 256 entries, as no index reaches further.
        header.paletteEntries =
            static_cast<std::uint32_t>(std::min<std::int64_t>({header.declaredPaletteEntries, fullPalette, room}));
    } else {
        header.declaredPaletteEntries = header.kind == BitmapHeaderKind::Core ? 0 : header.colorsUsed;
    }

    // The kind is tested first because shorter headers end before the profile fields.
    if (header.kind == BitmapHeaderKind::V5 && read32(bytes + kColourSpaceOffset) == kEmbeddedProfile) {
        header.profileOffset = std::int64_t{kBitmapFileHeaderSize} + read32(bytes + kProfileDataOffset);
        header.profileSize = read32(bytes + kProfileSizeOffset);
    }

    header.rowStride = strideOf(header.width, header.bitsPerPixel);
    // No file holds more than 2^63 bytes of pixels.
    if (header.height > 0 && header.rowStride > std::numeric_limits<std::int64_t>::max() / header.height)
        return fail(BitmapHeaderError::BadSize);
    return result;
}

BitmapHeaderResult readBitmapHeader(InputFile& input) {
    std::array<std::uint8_t, kMaxBitmapHeaderBytes> bytes{};
    const std::int64_t got = readFully(input, bytes.data(), bytes.size());
    // Only a read error stops here. A file shorter than the buffer is normal, and the parser
    // judges whether the bytes it got are enough.
    if (got < 0) {
        BitmapHeaderResult result;
        result.error = BitmapHeaderError::ReadError;
        return result;
    }
    return parseBitmapHeader(bytes.data(), static_cast<std::size_t>(got));
}

}  // namespace velmic
