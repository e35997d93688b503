#include "velmic/carrier_assessment.h"

#include <algorithm>

#include "velmic/carrier_layout.h"
#include "velmic/text_template.h"

namespace velmic {
namespace {

// The words of the assessment, whole sentences.
constexpr char kUnreadableHeaders[] = "Its bitmap headers cannot be read, so what hiding does to it cannot be told.";
constexpr char kCompressedPixels[] = "Its pixel data is compressed, so changed bytes can garble the picture.";
constexpr char kPalettePixels[] =
    "Its pixels are indexes into a palette, where the next index can be an unrelated colour.";
constexpr char kSixteenBitPixels[] = "Its pixels have 16 bits, so a colour can move by up to %1 of 256 levels.";
constexpr char kBitsInPalette[] =
    "Its pixel data starts at offset %1, so the first %2 message bits land in its palette.";
constexpr char kBitsBeforePixels[] =
    "Its pixel data starts at offset %1, so the first %2 message bits land in the bytes between its headers and "
    "its pixels.";

bool isCompressed(BitmapCompression compression) {
    switch (compression) {
    case BitmapCompression::None:
    case BitmapCompression::Bitfields:
    case BitmapCompression::AlphaBitfields: return false;
    case BitmapCompression::Rle8:
    case BitmapCompression::Rle4:
    case BitmapCompression::Jpeg:
    case BitmapCompression::Png:
    case BitmapCompression::Other: return true;
    }
    return true;
}

int bitsSetIn(std::uint32_t value) {
    int count = 0;
    for (; value != 0; value &= value - 1) ++count;
    return count;
}

// How many levels of 256 a channel read through mask moves by when bit
// flips: the bit's weight within the channel, scaled to eight bits.
int levelsMovedBy(std::uint32_t mask, int bit) {
    const std::uint32_t bitValue = std::uint32_t{1} << bit;
    if ((mask & bitValue) == 0) return 0;
    const int weight = bitsSetIn(mask & (bitValue - 1));
    const int width = bitsSetIn(mask);
    return static_cast<int>((std::uint64_t{256} << weight) >> width);
}

// The most a 16-bit pixel's colour moves when the lowest bit of either of
// its bytes flips, through whichever channel holds that bit.
int sixteenBitLevels(const BitMasks& masks) {
    int most = 0;
    for (const int bit : {0, 8}) {
        for (const std::uint32_t mask : {masks.red, masks.green, masks.blue, masks.alpha})
            most = std::max(most, levelsMovedBy(mask, bit));
    }
    return most;
}

}  // namespace

CarrierAssessment assessCarrier(const BitmapHeaderResult& headers, std::int64_t carrierSize) {
    CarrierAssessment assessment;
    if (!headers.ok()) return assessment;
    const BitmapHeader& header = headers.header;
    assessment.headersReadable = true;
    assessment.bitsPerPixel = header.bitsPerPixel;
    assessment.compression = header.compression;
    assessment.pixelOffset = header.pixelOffset;

    assessment.compressed = isCompressed(header.compression);
    assessment.palette = header.hasPalette();
    if (header.bitsPerPixel == 16 && !assessment.compressed)
        assessment.sixteenBitLevels = sixteenBitLevels(header.masks);

    // Only whole message bytes are hidden, eight carrier bytes each.
    const std::int64_t carriedBytes = kCarrierBytesPerMessageByte * carrierCapacity(carrierSize);
    assessment.bitsBeforePixels = std::clamp<std::int64_t>(header.pixelOffset - CarrierHeaderSize, 0, carriedBytes);
    const std::int64_t paletteEnd =
        header.paletteOffset + std::int64_t{header.paletteEntries} * header.paletteEntrySize;
    assessment.bitsBeforePixelsInPalette = assessment.bitsBeforePixels > 0 && paletteEnd >= header.pixelOffset;
    return assessment;
}

std::string visibleChangeText(const CarrierAssessment& assessment) {
    if (!assessment.headersReadable) return kUnreadableHeaders;
    // What the pixels are comes first; a compressed palette picture is told
    // as compressed, which is what breaks it.
    std::string text;
    if (assessment.compressed) {
        text = kCompressedPixels;
    } else if (assessment.palette) {
        text = kPalettePixels;
    } else if (assessment.sixteenBitLevels > 0) {
        text = fillIn(kSixteenBitPixels, {std::to_string(assessment.sixteenBitLevels)});
    }
    if (assessment.bitsBeforePixels > 0) {
        if (!text.empty()) text += ' ';
        text += fillIn(assessment.bitsBeforePixelsInPalette ? kBitsInPalette : kBitsBeforePixels,
                       {std::to_string(assessment.pixelOffset), std::to_string(assessment.bitsBeforePixels)});
    }
    return text;
}

}  // namespace velmic
