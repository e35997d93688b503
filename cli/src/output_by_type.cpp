#include "cli/output_by_type.h"

#include <optional>

#include "cli/cli_texts.h"
#include "codec/carrier_probe.h"
#include "filetype/file_type.h"
#include "filetype/recovered_file_name.h"

namespace velmic::cli {
namespace {

std::optional<std::string> hiddenExtension(const CarrierFileProbe& probed) {
    const CarrierReport& report = probed.report;
    if (!probed.outcome.succeeded() || !report.cryptic() || !report.plausible) return std::nullopt;
    FileTypeRecognizer recognizer;
    return recognizer.recognise(report.messageStart.data(), report.messageStart.size()).extension;
}

}  // namespace

OutputByType outputNameByType(FileSystem& files, const std::string& carrierName) {
    OutputByType output;
    const CarrierFileProbe probed = probeCarrierFile(files, carrierName, kTypeSampleSize);
    // A carrier that cannot be opened, a folder among them, is refused for
    // that before a name is made from it (a folder's own name, at that).
    if (probed.outcome.kind == OutcomeKind::CantOpen) {
        output.refusal = failureText(probed.outcome);
        return output;
    }
    output.name = recoveredFileName(carrierName, hiddenExtension(probed));
    // By the file the names lead to, not their text: a link to a folder or a
    // second hard link leads to the same carrier under another name.
    if (files.sameFile(output.name, carrierName))
        output.refusal = fillIn(texts::kWouldReplaceCarrier, {shownName(output.name)});
    return output;
}

}  // namespace velmic::cli
