#include "velmic/carrier_probe.h"

#include <algorithm>
#include <array>

#include "header_bytes.h"
#include "velmic/carrier_layout.h"

namespace velmic {
namespace {

constexpr std::size_t kProbedBytes = 26;  // through the height field
constexpr std::size_t kWidthOffset = 18;
constexpr std::size_t kHeightOffset = 22;

}  // namespace

bool detail::readHeaderBytes(InputFile& input, std::uint8_t* buffer, std::size_t count) {
    // Missing bytes read as 0xFF, as a byte-wise reader at end of file would see them.
    std::fill_n(buffer, count, std::uint8_t{0xFF});
    return readFully(input, buffer, count) >= 0;
}

CarrierProbe ProbeCarrier(InputFile& input, bool* readFailed) {
    std::array<std::uint8_t, kProbedBytes> header;
    const bool read = detail::readHeaderBytes(input, header.data(), header.size());
    if (readFailed) *readFailed = !read;

    CarrierProbe probe;
    probe.IsBitmap = isBitmapSignature(header.data());
    if (!probe.IsBitmap) return probe;
    probe.HiddenLength = readField(&header[kHiddenLengthOffset]);
    probe.Width = readField(&header[kWidthOffset]);
    probe.Height = readField(&header[kHeightOffset]);
    return probe;
}

CarrierFileProbe probeCarrierFile(FileSystem& files, const std::string& name) {
    CarrierFileProbe result;
    auto input = files.openForReading(name);
    if (!input) {
        result.outcome = Outcome::of(OutcomeKind::CantOpen, name);
        return result;
    }
    bool readFailed = false;
    result.probe = ProbeCarrier(*input, &readFailed);
    result.size = input->length();
    if (readFailed || result.size < 0) result.outcome = Outcome::of(OutcomeKind::CantRead, name);
    return result;
}

}  // namespace velmic
