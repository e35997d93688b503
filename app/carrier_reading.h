// What the Carrier command learns from a file: everything it reads, read in
// one go on the worker's thread. The window then takes its steps with it in
// their order, so what the user sees is as if each step had read the file
// itself.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>

#include "app/window_worker.h"
#include "velmic/carrier_probe.h"
#include "velmic/file_type.h"

namespace velmic {

class FileSystem;

struct CarrierReading {
    // Done, or why the file is no carrier: CantOpen, CantRead or NotBitmap.
    Outcome refusal;
    // What the headers tell: the probe's fields, capacity, assessment.
    CarrierReport report;
    // The preview, or the loader's failure; read only for a bitmap.
    Settled<QImage> picture;
    // The type of the file a cryptic carrier holds, when its length is plausible.
    std::optional<FileType> hiddenType;
    // For a clean carrier, the size of the message chosen before it, when one was.
    std::optional<std::int64_t> messageSize;

    const CarrierProbe& probe() const { return report.probe; }
};

// Reads carriers on the worker's thread, one at a time; it keeps what it
// needs between readings.
class CarrierReader {
public:
    // The preview is read at the size the window draws it in previewBox.
    // messageName, when not empty, is the message chosen so far, measured
    // for a clean carrier.
    CarrierReading read(FileSystem& files, const QString& name, QSize previewBox, const QString& messageName);

private:
    FileType recogniseHidden(const CarrierReport& report);

    // Loaded at the first cryptic carrier: clean ones have no type to tell.
    std::optional<FileTypeRecognizer> m_recognizer;
};

}  // namespace velmic
