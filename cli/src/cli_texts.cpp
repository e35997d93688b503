#include "velmic/cli/cli_texts.h"

namespace velmic::cli {

std::string outputExistsText(const std::string& outputName) {
    return outputName + " exists (use --force to replace it)";
}

std::string carrierStateName(bool cryptic) { return cryptic ? "cryptic" : "clean"; }

std::string bitmapSummaryText(const BitmapSummary& summary) {
    std::string text = summary.file + ": " + carrierStateName(summary.cryptic) + " bitmap, " +
                       std::to_string(summary.width) + " X " + std::to_string(summary.height) + ", " +
                       std::to_string(summary.size) + " bytes, capacity " + std::to_string(summary.capacity) +
                       " bytes";
    if (summary.cryptic) text += ", hidden length " + std::to_string(summary.hiddenLength);
    if (!summary.plausible) text += " (implausible)";
    return text;
}

}  // namespace velmic::cli
