// The colour of text that reports an error: red, chosen to read on the
// window's background, dark on a light one and light on a dark one.
#pragma once

#include <cstdint>

namespace velmic {

// Colours as 0xRRGGBB.
std::uint32_t errorTextColour(std::uint32_t background);

}  // namespace velmic
