#include "velmic/cli/probe_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "velmic/carrier_layout.h"
#include "velmic/carrier_probe.h"
#include "velmic/cli/cli_texts.h"
#include "velmic/cli/exit_codes.h"
#include "velmic/outcome.h"

namespace velmic::cli {
namespace {

// The reason a file is not reported as a bitmap, or empty when it is one.
std::string failureText(const std::string& name, const CarrierFileProbe& result) {
    if (!result.outcome.succeeded()) return outcomeText(result.outcome);
    if (!result.probe.IsBitmap) return outcomeText(Outcome::of(OutcomeKind::NotBitmap, name));
    return {};
}

BitmapSummary summarise(const std::string& name, const CarrierFileProbe& result) {
    BitmapSummary summary;
    summary.file = name;
    summary.hiddenLength = result.probe.HiddenLength;
    summary.width = result.probe.Width;
    summary.height = result.probe.Height;
    summary.size = result.size;
    summary.capacity = carrierCapacity(result.size);
    summary.plausible = hiddenLengthPlausible(result.probe.HiddenLength, result.size);
    return summary;
}

// Keys keep the documented order, which makes the lines easier to read.
nlohmann::ordered_json jsonLine(const std::string& name, const CarrierFileProbe& result, const std::string& failure) {
    nlohmann::ordered_json line;
    line["file"] = name;
    if (!failure.empty()) {
        line["bitmap"] = false;
        line["error"] = failure;
        return line;
    }
    const BitmapSummary summary = summarise(name, result);
    line["bitmap"] = true;
    line["state"] = carrierStateName(summary.hiddenLength);
    line["hidden_length"] = summary.hiddenLength;
    line["width"] = summary.width;
    line["height"] = summary.height;
    line["size"] = summary.size;
    line["capacity"] = summary.capacity;
    line["plausible"] = summary.plausible;
    return line;
}

}  // namespace

int runProbe(FileSystem& files, const std::vector<std::string>& names, ProbeFormat format, std::ostream& out,
             std::ostream& err) {
    bool allBitmaps = true;
    for (const std::string& name : names) {
        const CarrierFileProbe result = probeCarrierFile(files, name);
        const std::string failure = failureText(name, result);
        allBitmaps = allBitmaps && failure.empty();
        if (format == ProbeFormat::JsonLines) {
            // File names need not be UTF-8; a stray byte must not abort the report.
            const auto line = jsonLine(name, result, failure);
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else if (failure.empty()) {
            out << bitmapSummaryText(summarise(name, result)) << '\n';
        } else {
            err << failure << '\n';
        }
    }
    return allBitmaps ? kExitSuccess : kExitFailure;
}

}  // namespace velmic::cli
