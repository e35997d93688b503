#include "window_core/size_texts.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "codec/text_template.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

// The window's words are English, and so are its numbers: a point before
// the decimals and commas between groups of three digits, whatever the
// system's locale.
std::string grouped(const std::string& digits) {
    const std::size_t point = digits.find('.');
    const std::size_t wholeEnd = point == std::string::npos ? digits.size() : point;
    const std::size_t wholeStart = !digits.empty() && digits.front() == '-' ? 1 : 0;
    std::string text = digits.substr(0, wholeStart);
    for (std::size_t i = wholeStart; i < wholeEnd; ++i) {
        if (i > wholeStart && (wholeEnd - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text + digits.substr(wholeEnd);
}

// value with that many decimals, a tie rounded away from zero, from the
// exact binary value: the same digits in every C locale and on every
// compiler. value is not negative and below 2^64 / 100.
std::string fixed(double value, int decimals) {
    __extension__ typedef unsigned __int128 u128;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    constexpr int kMantissaBits = 53;
    u128 scaled = static_cast<u128>(std::ldexp(fraction, kMantissaBits));
    exponent -= kMantissaBits;
    for (int i = 0; i < decimals; ++i) scaled *= 10;
    u128 rounded = scaled;
    if (exponent >= 0) {
        rounded <<= exponent;
    } else if (-exponent < 128) {
        const int shift = -exponent;
        rounded = scaled >> shift;
        if (((scaled >> (shift - 1)) & 1) != 0) ++rounded;
    } else {
        rounded = 0;
    }
    std::string digits = std::to_string(static_cast<unsigned long long>(rounded));
    if (decimals == 0) return digits;
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

}  // namespace

std::string byteCountText(std::int64_t bytes) {
    if (bytes == 1) return texts::kOneByte;
    return fillIn(texts::kBytes, {grouped(std::to_string(bytes))});
}

std::string dataSizeText(std::int64_t bytes) {
    constexpr std::array<const char*, 4> kUnits{texts::kKibibytes, texts::kMebibytes, texts::kGibibytes,
                                                texts::kTebibytes};
    if (bytes < 1024) return byteCountText(bytes);
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    for (value /= 1024; value >= 1024 && unit + 1 < kUnits.size(); value /= 1024) ++unit;
    // Rounding can carry into the next digit (1023.7 KiB reads as 1024 KiB),
    // which is still right; fewer decimals as the whole part grows.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return fillIn(kUnits[unit], {grouped(fixed(value, decimals))});
}

}  // namespace velmic
