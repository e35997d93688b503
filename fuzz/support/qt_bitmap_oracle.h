// Qt's own BMP reader as a yardstick for the preview reader, where it is
// right: a small, complete bitmap of a kind it reads as the format says.
// Where it is not (files cut short, which it fills from memory that was
// never in the file; kinds it refuses or reads its own way) it has no say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmic::fuzz {

enum class QtVerdict {
    Agree,     // Qt is right about the file, and the full-size preview is its picture
    NoOracle,  // Qt is no yardstick for this file
    Disagree,  // Qt is right about the file, and the preview differs or is refused
};

struct QtComparison {
    QtVerdict verdict = QtVerdict::NoOracle;
    std::string detail;  // why Qt has no say, or where the two differ
};

// Pictures larger than this many pixels are not compared at full size.
constexpr std::uint64_t kLargestComparedPicture = std::uint64_t{1} << 20;

QtComparison compareWithQt(const std::vector<std::uint8_t>& file);

}  // namespace velmic::fuzz
