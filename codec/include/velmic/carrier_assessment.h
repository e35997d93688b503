// What hiding will do to a carrier's picture, told from its headers alone.
// Hiding changes the lowest bit of any byte from offset 454 on, whatever
// the bytes hold; how much that shows depends on what they hold.
#pragma once

#include <cstdint>
#include <string>

#include "velmic/bitmap_header.h"

namespace velmic {

struct CarrierAssessment {
    // False when the bitmap's headers cannot be read; the three fields
    // after it are then 0 and say nothing.
    bool headersReadable = false;
    std::uint16_t bitsPerPixel = 0;
    BitmapCompression compression = BitmapCompression::None;
    std::int64_t pixelOffset = 0;

    // Why hiding will visibly change the picture; each that applies.
    // Changed bytes in compressed data change runs of pixels, or break the picture.
    bool compressed = false;
    // Pixels of 8 bits or fewer index a palette, where the next index can be
    // an unrelated colour.
    bool palette = false;
    // With 16 bits a pixel, the most levels (of 256) that a changed lowest
    // bit of a byte moves a colour by; 0 at other depths.
    int sixteenBitLevels = 0;
    // Message bits that land in bytes before the pixel data (palette,
    // colour profile or unused), in a carrier filled to capacity.
    std::int64_t bitsBeforePixels = 0;
    // Whether all of them land in the palette.
    bool bitsBeforePixelsInPalette = false;

    bool visibleChange() const {
        return !headersReadable || compressed || palette || sixteenBitLevels > 0 || bitsBeforePixels > 0;
    }
};

// The assessment of a carrier of carrierSize bytes whose headers parsed as given.
CarrierAssessment assessCarrier(const BitmapHeaderResult& headers, std::int64_t carrierSize);

// Why hiding will visibly change the picture, in one or two short
// sentences; empty when it will not.
std::string visibleChangeText(const CarrierAssessment& assessment);

}  // namespace velmic
