// A picture in the XPM text form the program icon is kept in, read without
// a toolkit: one character per pixel, each colour either None (transparent)
// or #RRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmic {

struct XpmImage {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB row by row from the top; a transparent pixel is 0.
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The picture in text, or an empty picture with error saying what is wrong.
XpmImage parseXpm(const std::string& text, std::string& error);

}  // namespace velmic
