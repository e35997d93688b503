// What the Carrier command learns from a file: everything it reads, read in
// one go on the worker's thread. The window then takes its steps with it in
// their order, so what the user sees is as if each step had read the file
// itself.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

#include "app/window_worker.h"
#include "velmic/carrier_probe.h"

namespace velmic {

class FileSystem;

struct CarrierReading {
    // Done, or why the file is no carrier: CantOpen, CantRead or NotBitmap.
    Outcome refusal;
    CarrierProbe probe;
    // The preview, or the loader's failure; read only for a bitmap.
    Settled<QImage> picture;
    std::int64_t size = -1;  // measured as the summary shows it
};

// The preview is read at the size the window draws it in previewBox.
CarrierReading readCarrier(FileSystem& files, const QString& name, QSize previewBox);

}  // namespace velmic
