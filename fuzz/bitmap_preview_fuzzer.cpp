// The preview reader over any bytes, held against Qt's BMP reader where Qt
// is right: at full size, the preview is Qt's picture pixel for pixel. At
// the window's box, the preview is refused without a pixel, or has the size
// asked for; and a file cut short is refused, or gives the whole file's
// preview, so no pixel ever shows a byte the file did not hold.
#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bitmap/bitmap_preview.h"
#include "faulty_file_system.h"
#include "fuzz_check.h"
#include "memory_file_system.h"
#include "qt_bitmap_oracle.h"

using namespace velmic;
using namespace velmic::fakes;
using namespace velmic::fuzz;

namespace {

constexpr std::uint32_t kBox = 257;
const std::string kPicture = "picture.bmp";

// The preview at the window's box, read in pieces of readPiece bytes.
PreviewResult previewInBox(const Bytes& file, std::size_t readPiece) {
    MemoryFileSystem memory;
    memory.put(kPicture, file);
    FaultyFileSystem files(memory);
    files.setInputFault(kPicture, {-1, -1, readPiece});
    auto input = files.openForReading(kPicture);
    return readBitmapPreview(*input, kBox, kBox);
}

void checkBoxPreview(const PreviewResult& result) {
    if (!result.ok()) {
        require(result.preview.pixels.empty(), "a refused preview has no pixels");
        return;
    }
    const PreviewPixels& preview = result.preview;
    require(preview.pixels.size() == std::size_t{preview.width} * preview.height, "one colour a pixel");
    if (result.header.empty() || result.embedded.format != BitmapCompression::None) {
        require(preview.pixels.empty(), "an empty or embedded picture gives no pixels");
        return;
    }
    require(preview.width == std::min(kBox, result.header.width), "the preview is as wide as asked, or the picture");
    require(preview.height == std::min(kBox, result.header.height), "the preview is as high as asked, or the picture");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bitmap_preview_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, data + size);
    const QtComparison comparison = compareWithQt(file);
    require(comparison.verdict != QtVerdict::Disagree, "the full-size preview is Qt's picture: " + comparison.detail);

    const PreviewResult whole = previewInBox(file, 0);
    checkBoxPreview(whole);
    const PreviewResult pieces = previewInBox(file, 1 + size % 13);
    require(pieces.error == whole.error && pieces.preview.pixels == whole.preview.pixels,
            "reads in pieces give the same preview");

    for (const std::size_t cut : {size / 2, size * 7 / 8, size > 0 ? size - 1 : 0}) {
        const PreviewResult shorter = previewInBox(Bytes(file.begin(), file.begin() + cut), 0);
        checkBoxPreview(shorter);
        if (shorter.ok() && whole.ok())
            require(shorter.preview.pixels == whole.preview.pixels,
                    "a file cut short shows nothing but the whole file's preview");
    }
    return 0;
}
