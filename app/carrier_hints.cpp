/*
 * Words the hints about a carrier, the message meant for it and the file hidden in it, from sizes
 * and reports that were measured beforehand. recoveredFilePath proposes a name in the carrier's
 * folder, and unusedPath can turn such a path into one not yet taken; both use an empty string for
 * no proposal.
 */
#include "app/carrier_hints.h"

#include <QDir>
#include <QFileInfo>

#include "app/codec_bridge.h"
#include "app/size_texts.h"
#include "app/window_texts.h"
#include "velmic/carrier_assessment.h"
#include "velmic/carrier_layout.h"
#include "velmic/recovered_file_name.h"

namespace velmic {
namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString capacityText(std::int64_t carrierSize) {
    if (carrierSize < CarrierHeaderSize) return text(texts::kNoCapacityHint).arg(byteCountText(CarrierHeaderSize));
    const std::int64_t capacity = carrierCapacity(carrierSize);
    // A capacity of 1000 is given as a byte count alone; from 1024 on the dataSizeText form is
    // added.
    if (capacity < 1024) return text(texts::kSmallCapacityHint).arg(byteCountText(capacity));
    return text(texts::kCapacityHint).arg(byteCountText(capacity), dataSizeText(capacity));
}

}  // namespace

PanelHint carrierHint(const CarrierReport& report) {
    PanelHint hint{capacityText(report.size)};
    const CarrierAssessment& assessment = report.assessment;
    // Only a clean carrier is hidden in; a cryptic one is recovered from.
    if (report.cryptic() || !assessment.visibleChange()) return hint;
    // With unreadable headers the change is not certain, so the weaker wording is chosen.
    const char* change = assessment.headersReadable ? texts::kVisibleChangeHint : texts::kMaybeVisibleChangeHint;
    hint.toolTip += QLatin1Char('\n') + text(change).arg(codecText(visibleChangeText(assessment)));
    hint.marked = true;
    return hint;
}

PanelHint messageFitHint(std::int64_t carrierSize, std::int64_t messageSize, bool chosenBefore) {
    // A negative size yields an empty hint; 0 still counts as a message to fit.
    if (messageSize < 0) return {};
    // Returns before carrierCapacity is asked about a file shorter than the header; the hint is
    // marked even for a message of 0 bytes.
    if (carrierSize < CarrierHeaderSize) return {capacityText(carrierSize), true};
    const QString capacity = byteCountText(carrierCapacity(carrierSize));
    if (carrierCanHold(carrierSize, messageSize))
        return {text(chosenBefore ? texts::kEarlierMessageFitsHint : texts::kMessageFitsHint).arg(capacity)};
    const QString excess = byteCountText(messageExcess(carrierSize, messageSize));
    return {text(chosenBefore ? texts::kEarlierMessageTooLargeHint : texts::kMessageTooLargeHint).arg(excess, capacity),
            true};
}

QString hiddenFileHint(const CarrierReport& report, const std::optional<FileType>& hiddenType) {
    if (!report.plausible) return text(texts::kImplausibleLengthHint).arg(byteCountText(report.capacity));
    if (!hiddenType || hiddenType->description.empty() || !hiddenType->known())
        return text(texts::kUnknownHiddenTypeHint);
    const QString name = QString::fromStdString(hiddenType->name());
    if (!hiddenType->extension) return text(texts::kHiddenTypeWithoutExtensionHint).arg(name);
    return text(texts::kHiddenTypeHint).arg(name, QString::fromStdString(*hiddenType->extension));
}

QString recoveredFilePath(const QString& carrierName, const std::optional<FileType>& hiddenType) {
    std::optional<std::string> extension;
    if (hiddenType) extension = hiddenType->extension;
    const QString name = codecText(recoveredFileName(fileArgument(carrierName), extension));
    const QString path = QDir::cleanPath(QFileInfo(carrierName).dir().filePath(name));
    // Both sides are cleaned before they are compared: for a.bmp the folder is ".", and the joined
    // ./a.bmp becomes a.bmp again. A match gives no path, so the carrier itself is not proposed as
    // the target.
    return path == QDir::cleanPath(carrierName) ? QString() : path;
}

QString unusedPath(const QString& path, FileSystem& files) {
    if (path.isEmpty()) return {};
    // The name is free only at the moment of asking; another program can still take it before it
    // is used.
    const std::optional<std::string> free =
        firstFreeName(fileArgument(path), [&files](const std::string& name) { return files.nameTaken(name); });
    return free ? codecText(*free) : QString();
}

}  // namespace velmic
