#include "window_core/carrier_hints.h"

#include <filesystem>

#include "codec/carrier_assessment.h"
#include "codec/carrier_layout.h"
#include "codec/text_template.h"
#include "filetype/recovered_file_name.h"
#include "window_core/size_texts.h"
#include "window_core/window_texts.h"

namespace velmic {
namespace {

std::string capacityText(std::int64_t carrierSize) {
    if (carrierSize < CarrierHeaderSize) return fillIn(texts::kNoCapacityHint, {byteCountText(CarrierHeaderSize)});
    const std::int64_t capacity = carrierCapacity(carrierSize);
    if (capacity < 1024) return fillIn(texts::kSmallCapacityHint, {byteCountText(capacity)});
    return fillIn(texts::kCapacityHint, {byteCountText(capacity), dataSizeText(capacity)});
}

// The path with "." and ".." steps and doubled or trailing separators
// taken out, as the file system would read it, in UTF-8 with the system's
// own separators.
std::string cleanPath(const std::filesystem::path& path) {
    const std::filesystem::path normal = path.lexically_normal();
    // A trailing separator, but never a root's ("/", "C:\\").
    if (normal.has_relative_path() && !normal.has_filename()) return normal.parent_path().u8string();
    return normal.u8string();
}

}  // namespace

PanelHint carrierHint(const CarrierReport& report) {
    PanelHint hint{capacityText(report.size)};
    const CarrierAssessment& assessment = report.assessment;
    // Only a clean carrier is hidden in; a cryptic one is recovered from.
    if (report.cryptic() || !assessment.visibleChange()) return hint;
    const char* change = assessment.headersReadable ? texts::kVisibleChangeHint : texts::kMaybeVisibleChangeHint;
    hint.toolTip += '\n' + fillIn(change, {visibleChangeText(assessment)});
    hint.marked = true;
    return hint;
}

PanelHint messageFitHint(std::int64_t carrierSize, std::int64_t messageSize, bool chosenBefore) {
    if (messageSize < 0) return {};
    if (carrierSize < CarrierHeaderSize) return {capacityText(carrierSize), true};
    const std::string capacity = byteCountText(carrierCapacity(carrierSize));
    if (carrierCanHold(carrierSize, messageSize))
        return {fillIn(chosenBefore ? texts::kEarlierMessageFitsHint : texts::kMessageFitsHint, {capacity})};
    const std::string excess = byteCountText(messageExcess(carrierSize, messageSize));
    return {fillIn(chosenBefore ? texts::kEarlierMessageTooLargeHint : texts::kMessageTooLargeHint, {excess, capacity}),
            true};
}

std::string hiddenFileHint(const CarrierReport& report, const std::optional<FileType>& hiddenType) {
    if (!report.plausible) return fillIn(texts::kImplausibleLengthHint, {byteCountText(report.capacity)});
    if (!hiddenType || hiddenType->description.empty() || !hiddenType->known()) return texts::kUnknownHiddenTypeHint;
    if (!hiddenType->extension) return fillIn(texts::kHiddenTypeWithoutExtensionHint, {hiddenType->name()});
    return fillIn(texts::kHiddenTypeHint, {hiddenType->name(), *hiddenType->extension});
}

std::string recoveredFilePath(const std::string& carrierName, const std::optional<FileType>& hiddenType) {
    std::optional<std::string> extension;
    if (hiddenType) extension = hiddenType->extension;
    const std::string name = recoveredFileName(carrierName, extension);
    // Names are UTF-8, on Windows too, where a plain string would be read in
    // the local code page.
    const std::filesystem::path carrier = std::filesystem::u8path(carrierName);
    const std::string path = cleanPath(carrier.parent_path() / std::filesystem::u8path(name));
    return path == cleanPath(carrier) ? std::string() : path;
}

std::string unusedPath(const std::string& path, FileSystem& files) {
    if (path.empty()) return {};
    const std::optional<std::string> free =
        firstFreeName(path, [&files](const std::string& name) { return files.nameTaken(name); });
    return free.value_or(std::string());
}

}  // namespace velmic
