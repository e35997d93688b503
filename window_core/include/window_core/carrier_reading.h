// What the Carrier command learns from a file: everything it reads, read in
// one go on the worker's thread. The window then takes its steps with it in
// their order, so what the user sees is as if each step had read the file
// itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bitmap/bitmap_preview.h"
#include "codec/carrier_probe.h"
#include "filetype/file_type.h"
#include "window_core/preview_sizing.h"
#include "window_core/work_thread.h"

namespace velmic {

class FileSystem;
class PictureDecoder;

struct CarrierReading {
    // Done, or why the file is no carrier: CantOpen, CantRead or NotBitmap.
    Outcome refusal;
    // What the headers tell: the probe's fields, capacity, assessment.
    CarrierReport report;
    // The preview, or the loader's failure; read only for a bitmap.
    Settled<PreviewPixels> picture;
    // The type of the file a cryptic carrier holds, when its length is plausible.
    std::optional<FileType> hiddenType;
    // For a clean carrier, the size of the message chosen before it, when one was.
    std::optional<std::int64_t> messageSize;

    const CarrierProbe& probe() const { return report.probe; }
};

// The largest preview, in pixels, read for a picture of width x height (as
// its header gives them) in a preview box of logical pixels drawn at scale
// device pixels each: a stretched picture fills its control at the device's
// pixels; one that fits is drawn at its own size. 0 x 0 when a size is 0.
PixelSize previewPixelSize(std::int32_t width, std::int32_t height, PixelSize box, double scale);

// Reads carriers on the worker's thread, one at a time; it keeps what it
// needs between readings.
class CarrierReader {
public:
    // The preview is read at the size the window draws it in the box.
    // messageName, when not empty, is the message chosen so far, measured
    // for a clean carrier.
    CarrierReading read(FileSystem& files, PictureDecoder& decoder, const std::string& name, PixelSize previewBox,
                        double scale, const std::string& messageName);

private:
    FileType recogniseHidden(const CarrierReport& report);

    // Loaded at the first cryptic carrier: clean ones have no type to tell.
    std::optional<FileTypeRecognizer> m_recognizer;
};

}  // namespace velmic
