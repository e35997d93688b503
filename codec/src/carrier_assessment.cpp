#include "codec/carrier_assessment.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "codec/carrier_layout.h"
#include "codec/text_template.h"

namespace velmic {
namespace {

// The words of the assessment, whole sentences.
constexpr char kUnreadableHeaders[] = "Its bitmap headers cannot be read, so what hiding does to it cannot be told.";
constexpr char kCompressedPixels[] = "Its pixel data is compressed, so changed bytes can garble the picture.";
constexpr char kPalettePixels[] =
    "Its pixels are indexes into a palette, where the next index can be an unrelated colour.";
constexpr char kSixteenBitPixels[] =
    "Its pixels have 16 bits, so a colour can move by up to %1 levels on a scale of 0 to 255.";
constexpr char kMaskedPixels[] =
    "Its colour masks do not line up with its bytes, so a colour can move by up to %1 levels on a scale of 0 to 255.";
constexpr char kBitsInPalette[] =
    "Its pixel data starts at offset %1, so the first %2 message bits land in its palette.";
constexpr char kBitsBeforePixels[] =
    "Its pixel data starts at offset %1, so the first %2 message bits land in the bytes between its headers and "
    "its pixels.";
constexpr char kBitsAfterPixels[] = "Its pixel data ends at offset %1, so up to %2 message bits land after it.";
constexpr char kBitsInProfileAfterPixels[] =
    "Its pixel data ends at offset %1, so up to %2 message bits land after it, %3 of them in its colour profile.";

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

// How many levels on a scale of 0 to 255 a channel read through mask moves
// by when bit flips: the bit's weight within the channel, scaled as a
// reader scales the channel to eight bits (its largest value to 255).
int levelsMovedBy(std::uint32_t mask, int bit) {
    const std::uint32_t bitValue = std::uint32_t{1} << bit;
    if ((mask & bitValue) == 0) return 0;
    const std::uint64_t weight = std::uint64_t{1} << bitsSetIn(mask & (bitValue - 1));
    const std::uint64_t largest = (std::uint64_t{1} << bitsSetIn(mask)) - 1;
    return static_cast<int>((2 * weight * 255 + largest) / (2 * largest));
}

// The most a pixel's colour moves when the lowest bit of any of its bytes
// flips, through whichever channel holds that bit.
int maskedLevels(const BitMasks& masks) {
    int most = 0;
    for (const int bit : {0, 8, 16, 24}) {
        for (const std::uint32_t mask : {masks.red, masks.green, masks.blue, masks.alpha})
            most = std::max(most, levelsMovedBy(mask, bit));
    }
    return most;
}

// Bytes of [from, to) that also lie in [start, end).
std::int64_t overlap(std::int64_t from, std::int64_t to, std::int64_t start, std::int64_t end) {
    return std::max<std::int64_t>(0, std::min(to, end) - std::max(from, start));
}

// Where the pixel data ends, when the headers tell it.
std::optional<std::int64_t> pixelEndOf(const BitmapHeader& header) {
    const std::optional<std::int64_t> stored = header.storedPixelBytes();
    if (!stored) return std::nullopt;
    // Past any file's end is as good as further past it.
    return header.pixelOffset + std::min(*stored, std::numeric_limits<std::int64_t>::max() - header.pixelOffset);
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
    if (!assessment.compressed) assessment.maskedLevels = maskedLevels(header.masks);

    // Only whole message bytes are hidden, eight carrier bytes each, from
    // CarrierHeaderSize to carriedEnd.
    const std::int64_t carriedBytes = kCarrierBytesPerMessageByte * carrierCapacity(carrierSize);
    const std::int64_t carriedEnd = CarrierHeaderSize + carriedBytes;
    assessment.bitsBeforePixels = overlap(CarrierHeaderSize, carriedEnd, 0, header.pixelOffset);
    const std::int64_t paletteEnd =
        header.paletteOffset + std::int64_t{header.paletteEntries} * header.paletteEntrySize;
    assessment.bitsBeforePixelsInPalette = assessment.bitsBeforePixels > 0 && paletteEnd >= header.pixelOffset;

    if (const std::optional<std::int64_t> pixelEnd = pixelEndOf(header)) {
        assessment.pixelEnd = *pixelEnd;
        assessment.bitsAfterPixels =
            overlap(CarrierHeaderSize, carriedEnd, *pixelEnd, std::numeric_limits<std::int64_t>::max());
        const std::int64_t profileEnd = header.profileOffset + header.profileSize;
        assessment.bitsAfterPixelsInProfile =
            overlap(std::max(CarrierHeaderSize, *pixelEnd), carriedEnd, header.profileOffset, profileEnd);
    }
    return assessment;
}

std::string visibleChangeText(const CarrierAssessment& assessment) {
    if (!assessment.headersReadable) return kUnreadableHeaders;
    if (!assessment.visibleChange()) return {};
    // What the pixels are comes first; a compressed palette picture is told
    // as compressed, which is what breaks it.
    std::string text;
    if (assessment.compressed) {
        text = kCompressedPixels;
    } else if (assessment.palette) {
        text = kPalettePixels;
    } else if (assessment.maskedLevelsShow()) {
        text = fillIn(assessment.bitsPerPixel == 16 ? kSixteenBitPixels : kMaskedPixels,
                      {std::to_string(assessment.maskedLevels)});
    }
    const auto addSentence = [&text](const std::string& sentence) {
        if (!text.empty()) text += ' ';
        text += sentence;
    };
    if (assessment.bitsBeforePixels > 0) {
        addSentence(fillIn(assessment.bitsBeforePixelsInPalette ? kBitsInPalette : kBitsBeforePixels,
                           {std::to_string(assessment.pixelOffset), std::to_string(assessment.bitsBeforePixels)}));
    }
    if (assessment.bitsAfterPixels > 0) {
        const std::string pixelEnd = std::to_string(assessment.pixelEnd);
        const std::string after = std::to_string(assessment.bitsAfterPixels);
        addSentence(assessment.bitsAfterPixelsInProfile > 0
                        ? fillIn(kBitsInProfileAfterPixels,
                                 {pixelEnd, after, std::to_string(assessment.bitsAfterPixelsInProfile)})
                        : fillIn(kBitsAfterPixels, {pixelEnd, after}));
    }
    return text;
}

}  // namespace velmic
