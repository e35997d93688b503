#include "velmic/cli/output_by_type.h"

#include <filesystem>
#include <optional>

#include "velmic/carrier_probe.h"
#include "velmic/cli/cli_texts.h"
#include "velmic/file_type.h"
#include "velmic/recovered_file_name.h"

namespace velmic::cli {
namespace {

std::optional<std::string> hiddenExtension(FileSystem& files, const std::string& carrierName) {
    const CarrierFileProbe probed = probeCarrierFile(files, carrierName, kTypeSampleSize);
    const CarrierReport& report = probed.report;
    if (!probed.outcome.succeeded() || !report.cryptic() || !report.plausible) return std::nullopt;
    FileTypeRecognizer recognizer;
    return recognizer.recognise(report.messageStart.data(), report.messageStart.size()).extension;
}

// By the names alone: a carrier in the current folder whose name is the
// proposed one. Hiding a bitmap in a bitmap makes this likely.
bool namesTheSameFile(const std::string& first, const std::string& second) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path firstPath = fs::absolute(first, error).lexically_normal();
    if (error) return false;
    const fs::path secondPath = fs::absolute(second, error).lexically_normal();
    return !error && firstPath == secondPath;
}

}  // namespace

OutputByType outputNameByType(FileSystem& files, const std::string& carrierName) {
    OutputByType output;
    output.name = recoveredFileName(carrierName, hiddenExtension(files, carrierName));
    if (namesTheSameFile(output.name, carrierName)) output.refusal = fillIn(texts::kWouldReplaceCarrier, {output.name});
    return output;
}

}  // namespace velmic::cli
