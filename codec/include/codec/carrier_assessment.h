// What hiding will do to a carrier's picture, told from its headers alone.
// Hiding changes the lowest bit of any byte from offset 454 on, whatever
// the bytes hold; how much that shows depends on what they hold.
#pragma once

#include <cstdint>
#include <string>

#include "bitmap/bitmap_header.h"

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
    // With pixels read through colour masks (16, 24 and 32 bits), the most
    // levels on a scale of 0 to 255 that a flipped lowest bit of a byte
    // moves a channel by; 0 at other depths.
    int maskedLevels = 0;
    // Message bits that land in bytes before the pixel data (palette,
    // colour profile or unused), in a carrier filled to capacity.
    std::int64_t bitsBeforePixels = 0;
    // Whether all of them land in the palette.
    bool bitsBeforePixelsInPalette = false;
    // Where the pixel data ends, when the headers tell it (0 when not), and
    // the message bits that land after it, in a carrier filled to capacity:
    // a colour profile, other data or nothing the picture knows of.
    std::int64_t pixelEnd = 0;
    std::int64_t bitsAfterPixels = 0;
    // How many of those land in the colour profile the headers place there.
    // Only these change how the picture looks: bytes after the pixel data
    // that no header points to are read by no reader (a writer's padding, or
    // a file made longer), so they are told of only beside another reason.
    std::int64_t bitsAfterPixelsInProfile = 0;

    // Whether a flipped bit moves a channel enough to see. Every 16-bit
    // picture counts; at other depths, moves of at most kUnseenLevels do not.
    bool maskedLevelsShow() const { return bitsPerPixel == 16 ? maskedLevels > 0 : maskedLevels > kUnseenLevels; }

    bool visibleChange() const {
        return !headersReadable || compressed || palette || maskedLevelsShow() || bitsBeforePixels > 0 ||
               bitsAfterPixelsInProfile > 0;
    }

    // The most levels a flipped bit may move a channel by unseen: an 8-bit
    // channel's own lowest bit moves it by 1, a 7-bit one's by 2, below what
    // the eye tells apart; a 6-bit channel's moves it by 4, and coarser
    // channels by more, which shows in smooth gradients.
    static constexpr int kUnseenLevels = 2;
};

// The assessment of a carrier of carrierSize bytes whose headers parsed as given.
CarrierAssessment assessCarrier(const BitmapHeaderResult& headers, std::int64_t carrierSize);

// Why hiding will visibly change the picture, in a few short sentences; empty when it will not.
std::string visibleChangeText(const CarrierAssessment& assessment);

}  // namespace velmic
