#include "codec/carrier_probe.h"

#include <algorithm>
#include <array>

#include "bitmap/bitmap_header.h"
#include "codec/carrier_layout.h"
#include "codec/payload.h"
#include "header_bytes.h"

namespace velmic {
namespace {

constexpr std::size_t kProbedBytes = kDimensionBytes;  // through a 32-bit height field
constexpr std::size_t kHeadersRead = kMaxBitmapHeaderBytes;
constexpr auto kPayloadStart = static_cast<std::size_t>(CarrierHeaderSize);
constexpr auto kBytesPerMessageByte = static_cast<std::size_t>(kCarrierBytesPerMessageByte);
static_assert(kHeadersRead >= kProbedBytes && kHeadersRead <= kPayloadStart, "headers lie before the payload");

}  // namespace

std::int64_t detail::readHeaderBytes(InputFile& input, std::uint8_t* buffer, std::size_t count) {
    // Missing bytes read as 0xFF, as a byte-wise reader at end of file would see them.
    std::fill_n(buffer, count, std::uint8_t{0xFF});
    return readFully(input, buffer, count);
}

namespace {

// The probe's fields from a file's first kProbedBytes, missing ones as 0xFF.
CarrierProbe probeFields(const std::uint8_t* header) {
    CarrierProbe probe;
    probe.IsBitmap = isBitmapSignature(header);
    if (!probe.IsBitmap) return probe;
    probe.HiddenLength = readField(&header[kHiddenLengthOffset]);
    // Sizes as the picture describes them: 16 bits in a core header.
    const BitmapDimensions dimensions = readBitmapDimensions(header);
    probe.Width = dimensions.width;
    probe.Height = dimensions.height;
    return probe;
}

}  // namespace

CarrierProbe ProbeCarrier(InputFile& input, bool* readFailed) {
    std::array<std::uint8_t, kProbedBytes> header;
    const bool read = detail::readHeaderBytes(input, header.data(), header.size()) >= 0;
    if (readFailed) *readFailed = !read;
    return probeFields(header.data());
}

CarrierFileProbe probeCarrierFile(FileSystem& files, const std::string& name, std::size_t messageStartBytes) {
    CarrierFileProbe result;
    OpenedInput opened = files.openInput(name);
    if (!opened.file) {
        result.outcome = Outcome::of(OutcomeKind::CantOpen, name, opened.cause);
        return result;
    }
    InputFile* const input = opened.file.get();
    const auto cantRead = [&] { return Outcome::of(OutcomeKind::CantRead, name, input->lastError()); };
    CarrierReport& report = result.report;
    // Every header the picture can have, read at once; the probe's own
    // fields count missing bytes as 0xFF.
    std::array<std::uint8_t, kHeadersRead> headers;
    headers.fill(0xFF);
    const std::int64_t headersRead = readFully(*input, headers.data(), headers.size());
    report.size = input->length();
    if (headersRead < 0 || report.size < 0) {
        result.outcome = cantRead();
        return result;
    }
    report.probe = probeFields(headers.data());
    if (!report.probe.IsBitmap) {
        result.outcome = Outcome::of(OutcomeKind::NotBitmap, name);
        return result;
    }
    report.capacity = carrierCapacity(report.size);
    report.plausible = hiddenLengthPlausible(report.probe.HiddenLength, report.size);
    report.assessment =
        assessCarrier(parseBitmapHeader(headers.data(), static_cast<std::size_t>(headersRead)), report.size);

    if (messageStartBytes == 0 || !report.cryptic() || !report.plausible) return result;
    const auto startSize =
        std::min<std::size_t>(messageStartBytes, static_cast<std::size_t>(report.probe.HiddenLength));
    // A plausible length lies wholly inside the carrier as measured: a
    // carrier that ends early has changed since, which is a read error.
    std::vector<std::uint8_t> carried(kPayloadStart - kHeadersRead + startSize * kBytesPerMessageByte);
    if (readFully(*input, carried.data(), carried.size()) != static_cast<std::int64_t>(carried.size())) {
        result.outcome = cantRead();
        return result;
    }
    report.messageStart.resize(startSize);
    extractMessage(carried.data() + (kPayloadStart - kHeadersRead), startSize, report.messageStart.data());
    return result;
}

}  // namespace velmic
