/*
 * Turns XPM text into 0xAARRGGBB pixels without parsing the C around it: the quoted strings are
 * collected first, and their position alone gives their meaning. String 0 holds the picture
 * values, the next ones the colours, and the rest the rows from the top. Each stage relies on the
 * checks before it, and the first failure sets the error and returns an empty picture.
 */
#include "xpm_image.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace velmic {
namespace {

// The quoted strings of the C array, in order.
std::vector<std::string> quotedStrings(const std::string& text) {
    std::vector<std::string> strings;
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string::npos) {
        const std::size_t end = text.find('"', at + 1);
        // A quote without a partner ends the scan, and the text after it is dropped.
        if (end == std::string::npos) break;
        strings.push_back(text.substr(at + 1, end - at - 1));
        // Stepping past the closing quote keeps it from opening the next string.
        at = end + 1;
    }
    return strings;
}

bool parseColour(const std::string& value, std::uint32_t& colour) {
    if (value == "None" || value == "none") {
        colour = 0;
        return true;
    }
    if (value.size() != 7 || value[0] != '#') return false;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(value.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    // Full alpha keeps opaque black, 0xFF000000, apart from None, which is 0.
    colour = 0xFF000000u | static_cast<std::uint32_t>(rgb);
    return true;
}

}  // namespace

// error is written only on failure and not cleared on success, so the caller passes it in empty.
XpmImage parseXpm(const std::string& text, std::string& error) {
    const std::vector<std::string> strings = quotedStrings(text);
    if (strings.empty()) {
        error = "no picture values";
        return {};
    }
    std::istringstream values(strings[0]);
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    if (!(values >> width >> height >> colours >> charsPerPixel) || width <= 0 || height <= 0 || colours <= 0 ||
        width > 4096 || height > 4096) {
        error = "bad picture values \"" + strings[0] + "\"";
        return {};
    }
    if (charsPerPixel != 1) {
        error = "only one character per pixel is read";
        return {};
    }
    // Makes the indexing below valid: 32 rows and 5 colours need 1 + 5 + 32 = 38 strings. Further
    // strings are ignored.
    if (strings.size() < 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height)) {
        error = "the picture ends early";
        return {};
    }
    std::map<char, std::uint32_t> palette;
    for (int i = 0; i < colours; ++i) {
        const std::string& line = strings[1 + i];
        // The pixel character is cut off before splitting into words, since it may be a space,
        // which the stream would skip.
        std::istringstream words(line.size() > 1 ? line.substr(1) : std::string());
        std::string key, value;
        std::uint32_t colour = 0;
        if (line.empty() || !(words >> key >> value) || key != "c" || !parseColour(value, colour)) {
            error = "bad colour \"" + line + "\"";
            return {};
        }
        // A character defined twice keeps its last colour.
        palette[line[0]] = colour;
    }
    XpmImage image;
    image.width = width;
    image.height = height;
    image.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[1 + colours + y];
        // Exact widths give width * height pixels in all, which at() needs for its indexing.
        if (row.size() != static_cast<std::size_t>(width)) {
            error = "row " + std::to_string(y) + " is not " + std::to_string(width) + " pixels wide";
            return {};
        }
        for (const char pixel : row) {
            const auto found = palette.find(pixel);
            if (found == palette.end()) {
                error = "row " + std::to_string(y) + " uses an undefined colour";
                return {};
            }
            image.pixels.push_back(found->second);
        }
    }
    return image;
}

}  // namespace velmic
