#include "velmic/cli/cli_texts.h"

#include <new>

#include "velmic/outcome.h"

namespace velmic::cli {

std::string outputExistsText(const std::string& outputName) {
    return outputName + " exists (use --force to replace it)";
}

std::string stoppedText(const std::string& operation, const std::exception& error) {
    // The library's own words for these are type names, not reasons.
    std::string reason = error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) reason = "out of memory";
    if (reason.empty()) reason = "unexpected error";
    return operation + " stopped: " + reason;
}

std::string bitmapSummaryText(const BitmapSummary& summary) {
    std::string text = summary.file + ": " + carrierStateName(summary.hiddenLength) + " bitmap, " +
                       std::to_string(summary.width) + " X " + std::to_string(summary.height) + ", " +
                       std::to_string(summary.size) + " bytes, capacity " + std::to_string(summary.capacity) + " bytes";
    if (summary.hiddenLength != 0) text += ", hidden length " + std::to_string(summary.hiddenLength);
    if (!summary.plausible) text += " (implausible)";
    return text;
}

}  // namespace velmic::cli
