#include "window_core/carrier_reading.h"

#include "files/file_io.h"
#include "window_core/picture_loader.h"
#include "window_core/preview_sizing.h"

namespace velmic {
PixelSize previewPixelSize(std::int32_t width, std::int32_t height, PixelSize box, double scale) {
    const auto size = sizePreview(width, height, box.width, box.height);
    if (!size) return {};
    return picturePixels(*size, box, scale);
}

CarrierReading CarrierReader::read(FileSystem& files, PictureDecoder& decoder, const std::string& name,
                                   PixelSize previewBox, double scale, const std::string& messageName) {
    CarrierReading reading;
    // Opened, probed and closed again before anything is loaded from it. A
    // header that cannot be read says nothing about the carrier, and is
    // refused as such. The hidden file's first bytes come with the headers.
    CarrierFileProbe probed = probeCarrierFile(files, name, kTypeSampleSize);
    reading.refusal = probed.outcome;
    if (!reading.refusal.succeeded()) return reading;
    reading.report = std::move(probed.report);
    if (reading.report.cryptic() && reading.report.plausible) reading.hiddenType = recogniseHidden(reading.report);
    if (!reading.report.cryptic() && !messageName.empty()) reading.messageSize = files.measure(messageName);

    const CarrierProbe& probe = reading.probe();
    const PixelSize drawn = previewPixelSize(probe.Width, probe.Height, previewBox, scale);
    reading.picture =
        Settled<PreviewPixels>::of([&] { return loadPicture(name, files, decoder, drawn.width, drawn.height); });
    return reading;
}

FileType CarrierReader::recogniseHidden(const CarrierReport& report) {
    if (!m_recognizer) m_recognizer.emplace();
    return m_recognizer->recognise(report.messageStart.data(), report.messageStart.size());
}

}  // namespace velmic
