#include "velmic/cli/cli_texts.h"

#include <new>

#include "velmic/outcome.h"

namespace velmic::cli {

std::string fillIn(const std::string& text, const std::vector<std::string>& values) {
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const bool placeholder = text[at] == '%' && next >= '1' && next <= '9';
        if (placeholder && static_cast<std::size_t>(next - '1') < values.size()) {
            filled += values[static_cast<std::size_t>(next - '1')];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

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
