#include "app/carrier_reading.h"

#include "app/bitmap_picture.h"
#include "app/codec_bridge.h"
#include "app/picture_loader.h"
#include "velmic/file_io.h"

namespace velmic {

CarrierReading readCarrier(FileSystem& files, const QString& name, QSize previewBox) {
    const std::string fileName = fileArgument(name);
    CarrierReading reading;
    // Opened, probed and closed again before anything is loaded from it. A
    // header that cannot be read says nothing about the carrier, and is
    // refused as such.
    const CarrierFileProbe probed = probeCarrierFile(files, fileName);
    reading.refusal = probed.outcome;
    if (!reading.refusal.succeeded()) return reading;
    reading.probe = probed.report.probe;

    const QSize drawn = drawnPictureSize(reading.probe.Width, reading.probe.Height, previewBox);
    reading.picture = Settled<QImage>::of([&] { return loadPicture(name, files, drawn); });
    reading.size = files.measure(fileName);
    return reading;
}

}  // namespace velmic
