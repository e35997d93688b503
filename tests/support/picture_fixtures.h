// Icon files and JPEG or PNG pictures with the pixels either platform's
// picture decoder must give for them: one table that the Qt decoder's tests
// and the Windows decoder's tests both check, so the two windows show the
// same previews.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bmp_fixture.h"

namespace velmic::test {

// 0xAARRGGBB, not premultiplied, row by row from the top.
using Pixels = std::vector<std::uint32_t>;

// An 8-bit RGBA PNG file of these pixels (stored, not deflated).
Bytes pngPicture(std::uint32_t width, std::uint32_t height, const Pixels& pixels);

struct IconImage {
    std::uint32_t size = 16;  // square
    // 4: the 16 standard colours with a mask; 32: with alpha; 0: a PNG image.
    int bitsPerPixel = 32;
    Pixels pixels;  // a pixel with alpha 0 is transparent (in the mask too)
};

// An icon file holding the images in this order.
Bytes iconFile(const std::vector<IconImage>& images);

// A picture of size x size made from a few colours, some translucent or
// transparent when translucent is set, others from the 16 standard colours.
Pixels patternPixels(std::uint32_t size, bool translucent);

struct IconCase {
    std::string name;
    Bytes file;
    // Decoded: the first image at its own size; otherwise invalid.
    bool valid = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Pixels pixels;
    // Qt keeps a translucent bitmap-form icon premultiplied, which rounds
    // each channel by a few steps.
    int tolerance = 0;
};
std::vector<IconCase> iconCases();

struct EmbeddedCase {
    std::string name;
    Bytes bytes;
    bool jpeg = false;
    int maxWidth = 257;
    int maxHeight = 257;
    bool valid = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Pixels pixels;
    // JPEG is lossy and decoders round differently: each channel may be off
    // by this much.
    int tolerance = 0;
};
// fixtures: the folder holding four_blocks.jpg.
std::vector<EmbeddedCase> embeddedCases(const std::string& fixtures);

// How far the pixels are from expected: an empty text when every channel
// of every pixel is within tolerance, otherwise the first difference.
std::string pixelDifference(const Pixels& expected, const Pixels& actual, std::uint32_t width, int tolerance);

}  // namespace velmic::test
