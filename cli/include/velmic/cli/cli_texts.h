// The words of the command-line tool that the codec does not provide. The
// codec's own outcomes are always worded by velmic::outcomeText.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace velmic::cli {

std::string outputExistsText(const std::string& outputName);

// Why an operation ("Hiding", "Revealing") stopped on a failure that the
// codec cannot report as an outcome, such as memory or threads running out.
std::string stoppedText(const std::string& operation, const std::exception& error);

// One line of the readable probe report of a bitmap.
struct BitmapSummary {
    std::string file;
    std::int32_t hiddenLength = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int64_t size = 0;
    std::int64_t capacity = 0;
    bool plausible = true;
};
std::string bitmapSummaryText(const BitmapSummary& summary);

}  // namespace velmic::cli
