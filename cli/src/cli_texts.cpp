#include "velmic/cli/cli_texts.h"

#include <new>

#include "velmic/outcome.h"

namespace velmic::cli {

std::string outputExistsText(const std::string& outputName) { return fillIn(texts::kOutputExists, {outputName}); }

std::string stoppedText(const char* stoppedText, const std::exception& error) {
    // The library's own words for these are type names, not reasons.
    std::string reason = error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) reason = texts::kOutOfMemory;
    if (reason.empty()) reason = texts::kUnexpectedError;
    return fillIn(stoppedText, {reason});
}

std::string bitmapSummaryText(const BitmapSummary& summary) {
    const char* text = texts::kCleanSummary;
    if (summary.hiddenLength != 0) text = summary.plausible ? texts::kCrypticSummary : texts::kImplausibleSummary;
    return fillIn(text, {summary.file, carrierStateName(summary.hiddenLength), std::to_string(summary.width),
                         std::to_string(summary.height), std::to_string(summary.size), std::to_string(summary.capacity),
                         std::to_string(summary.hiddenLength)});
}

}  // namespace velmic::cli
