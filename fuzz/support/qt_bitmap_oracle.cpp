#include "qt_bitmap_oracle.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "bitmap/bitmap_preview.h"
#include "memory_input.h"

namespace velmic::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The fields restated apart from the bitmap library; bytes beyond the end read as 0.
std::uint32_t field(const Bytes& file, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const std::size_t at = offset + static_cast<std::size_t>(i);
        if (at < file.size()) value |= std::uint32_t{file[at]} << (8 * i);
    }
    return value;
}

// A channel mask Qt widens to 8 bits as the format says: none, or 8 bits.
// It scales narrower ones by shifting, so that 5 bits of 31 give 248, not
// 255, and wider ones to nothing.
bool eightBitsOrNone(std::uint32_t mask) {
    if (mask == 0) return true;
    while ((mask & 1) == 0) mask >>= 1;
    return mask == 0xFF;
}

// Whether an absolute run of the run-length codes reaches past its row's
// end. The preview reads all of the run's bytes and drops the pixels beyond
// the row, as common readers do; Qt cuts the run short there and reads the
// rest of its bytes as codes.
bool absoluteRunPastRowEnd(const Bytes& file, std::uint64_t at, std::uint64_t width, std::uint64_t height,
                           bool fourBits) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    while (y < height && at + 1 < file.size()) {
        const std::uint32_t count = file[at];
        const std::uint32_t value = file[at + 1];
        at += 2;
        if (count > 0) {
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return false;
        } else if (value == 2) {
            if (at + 1 >= file.size()) return false;
            x += file[at];
            y += file[at + 1];
            at += 2;
        } else {
            if (x + value > width) return true;
            x += value;
            const std::uint64_t bytes = fourBits ? (value + 1u) / 2 : value;
            at += bytes + bytes % 2;
        }
    }
    return false;
}

QtComparison noOracle(const char* why) { return {QtVerdict::NoOracle, why}; }

QImage readWithQt(const Bytes& file) {
    QByteArray data(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(64);
    return reader.read();
}

// Why Qt's reading of the file is not the format's, or nothing when it is.
const char* whyQtIsNoOracle(const Bytes& file) {
    if (file.size() < 30 || file[0] != 'B' || file[1] != 'M') return "no bitmap header";
    const std::uint32_t headerSize = field(file, 14, 4);
    const bool core = headerSize == 12;
    // Qt reads other sizes as a core header with 16-bit signed sizes.
    if (!core && headerSize != 40 && headerSize != 64 && headerSize != 108 && headerSize != 124)
        return "a header size Qt does not know";
    const std::uint32_t bits = core ? field(file, 24, 2) : field(file, 28, 2);
    const std::uint32_t compression = core ? 0 : field(file, 30, 4);
    const std::uint32_t colorsUsed = core ? 0 : field(file, 46, 4);
    const std::uint32_t pixelOffset = field(file, 10, 4);
    // OS/2 gives compression 3 and 4 other meanings.
    if (headerSize == 64 && compression >= 3) return "an OS/2 compression";
    // Qt takes the fourth byte as alpha when a newer header names it, without bit fields.
    if (headerSize >= 108 && compression == 0 && bits == 32 && field(file, 66, 4) == 0xFF000000)
        return "alpha without bit fields";

    if (bits == 16 && compression == 0) return "5-bit channels";
    if (compression == 3) {
        const int masks = headerSize >= 108 ? 4 : 3;
        for (int i = 0; i < masks; ++i)
            if (!eightBitsOrNone(field(file, 54 + 4 * static_cast<std::size_t>(i), 4))) return "channels not of 8 bits";
    }

    std::uint64_t position = 14 + std::uint64_t{headerSize};
    if (headerSize == 40 && compression == 3 && (bits == 16 || bits == 32)) position += 12;
    if (bits <= 8) {
        const std::uint64_t colours = colorsUsed != 0 ? colorsUsed : std::uint64_t{1} << bits;
        // Qt's monochrome images make up a colour for a missing second entry.
        if (bits == 1 && colours < 2) return "a one-colour palette";
        // Qt reads the whole declared palette, into the pixel data if need be.
        position += colours * (core ? 3 : 4);
    }
    // Qt reads pixels from where the palette ends when the offset lies before it.
    if (pixelOffset < position) return "pixels said to start inside the headers or the palette";

    const std::uint64_t width = core ? field(file, 18, 2) : field(file, 18, 4);
    const auto height = static_cast<std::uint64_t>(
        std::llabs(static_cast<std::int32_t>(core ? field(file, 20, 2) : field(file, 22, 4))));
    if ((compression == 1 && bits == 8) || (compression == 2 && bits == 4)) {
        if (absoluteRunPastRowEnd(file, pixelOffset, width, height, compression == 2))
            return "an absolute run past a row's end";
    }
    if (compression == 0 || compression == 3) {
        // Qt reads whole rows, padding included, and leaves rows it cannot read as they were in memory.
        const std::uint64_t stride = (width * bits + 31) / 32 * 4;
        const std::uint64_t room = file.size() > pixelOffset ? file.size() - pixelOffset : 0;
        if (height > 0 && stride > room / height) return "rows cut short";
    }
    return nullptr;
}

}  // namespace

QtComparison compareWithQt(const Bytes& file) {
    if (const char* why = whyQtIsNoOracle(file)) return noOracle(why);
    QImage qt = readWithQt(file);
    if (qt.isNull()) return noOracle("Qt refuses the file");
    if (std::uint64_t(qt.width()) * std::uint64_t(qt.height()) > kLargestComparedPicture)
        return noOracle("too large to compare");

    fakes::MemoryInput input(file);
    const PreviewResult ours =
        readBitmapPreview(input, static_cast<std::uint32_t>(qt.width()), static_cast<std::uint32_t>(qt.height()));
    const bool runLength = ours.header.compressedByRunLength();
    if (!ours.ok()) {
        // Qt passes over run-length data that breaks, leaving memory where it should have pixels.
        if (runLength) return noOracle("broken run-length data");
        return {QtVerdict::Disagree, "the preview is refused: error " + std::to_string(static_cast<int>(ours.error))};
    }
    // Pixels the codes pass over hold whatever was in Qt's memory.
    if (runLength && ours.preview.hasAlpha) return noOracle("run-length codes pass over pixels");
    if (ours.preview.width != std::uint32_t(qt.width()) || ours.preview.height != std::uint32_t(qt.height()))
        return {QtVerdict::Disagree, "the sizes differ"};

    qt = qt.convertToFormat(qt.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < qt.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
        for (int x = 0; x < qt.width(); ++x) {
            const std::uint32_t mine = ours.preview.pixels[std::size_t(y) * ours.preview.width + std::size_t(x)];
            if (mine != line[x]) {
                return {QtVerdict::Disagree, "pixel " + std::to_string(x) + ", " + std::to_string(y) + ": Qt " +
                                                 QString::number(line[x], 16).toStdString() + ", preview " +
                                                 QString::number(mine, 16).toStdString()};
            }
        }
    }
    return {QtVerdict::Agree, {}};
}

}  // namespace velmic::fuzz
