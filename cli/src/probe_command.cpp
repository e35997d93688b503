#include "velmic/cli/probe_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "velmic/carrier_probe.h"
#include "velmic/cli/cli_texts.h"
#include "velmic/cli/exit_codes.h"
#include "velmic/outcome.h"

namespace velmic::cli {
namespace {

BitmapSummary summarise(const std::string& name, const CarrierReport& report) {
    BitmapSummary summary;
    summary.file = name;
    summary.hiddenLength = report.probe.HiddenLength;
    summary.width = report.probe.Width;
    summary.height = report.probe.Height;
    summary.size = report.size;
    summary.capacity = report.capacity;
    summary.plausible = report.plausible;
    return summary;
}

// Keys keep the documented order, which makes the lines easier to read.
nlohmann::ordered_json jsonLine(const std::string& name, const CarrierFileProbe& probed) {
    nlohmann::ordered_json line;
    line["file"] = name;
    if (!probed.outcome.succeeded()) {
        line["bitmap"] = false;
        line["error"] = outcomeText(probed.outcome);
        return line;
    }
    const CarrierReport& report = probed.report;
    line["bitmap"] = true;
    line["state"] = report.state();
    line["hidden_length"] = report.probe.HiddenLength;
    line["width"] = report.probe.Width;
    line["height"] = report.probe.Height;
    line["size"] = report.size;
    line["capacity"] = report.capacity;
    line["plausible"] = report.plausible;
    return line;
}

}  // namespace

int runProbe(FileSystem& files, const std::vector<std::string>& names, ProbeFormat format, std::ostream& out,
             std::ostream& err) {
    bool allBitmaps = true;
    for (const std::string& name : names) {
        const CarrierFileProbe probed = probeCarrierFile(files, name);
        allBitmaps = allBitmaps && probed.outcome.succeeded();
        if (format == ProbeFormat::JsonLines) {
            // File names need not be UTF-8; a stray byte must not abort the report.
            const auto line = jsonLine(name, probed);
            out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        } else if (probed.outcome.succeeded()) {
            out << bitmapSummaryText(summarise(name, probed.report)) << '\n';
        } else {
            err << outcomeText(probed.outcome) << '\n';
        }
    }
    return allBitmaps ? kExitSuccess : kExitFailure;
}

}  // namespace velmic::cli
