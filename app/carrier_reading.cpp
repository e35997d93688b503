#include "app/carrier_reading.h"

#include "app/bitmap_picture.h"
#include "app/codec_bridge.h"
#include "app/picture_loader.h"
#include "velmic/file_io.h"

namespace velmic {

CarrierReading CarrierReader::read(FileSystem& files, const QString& name, QSize previewBox,
                                   const QString& messageName) {
    const std::string fileName = fileArgument(name);
    CarrierReading reading;
    // Opened, probed and closed again before anything is loaded from it. A
    // header that cannot be read says nothing about the carrier, and is
    // refused as such. The hidden file's first bytes come with the headers.
    CarrierFileProbe probed = probeCarrierFile(files, fileName, kTypeSampleSize);
    reading.refusal = probed.outcome;
    if (!reading.refusal.succeeded()) return reading;
    reading.report = std::move(probed.report);
    if (reading.report.cryptic() && reading.report.plausible) reading.hiddenType = recogniseHidden(reading.report);
    if (!reading.report.cryptic() && !messageName.isEmpty())
        reading.messageSize = files.measure(fileArgument(messageName));

    const CarrierProbe& probe = reading.probe();
    const QSize drawn = drawnPictureSize(probe.Width, probe.Height, previewBox);
    reading.picture = Settled<QImage>::of([&] { return loadPicture(name, files, drawn); });
    return reading;
}

FileType CarrierReader::recogniseHidden(const CarrierReport& report) {
    if (!m_recognizer) m_recognizer.emplace();
    return m_recognizer->recognise(report.messageStart.data(), report.messageStart.size());
}

}  // namespace velmic
