#include "hostile_bitmaps.h"

#include <stdexcept>

#include "codec/carrier_layout.h"
#include "codec/payload.h"

namespace velmic::test {

Bytes withField(Bytes bytes, std::size_t offset, std::uint32_t value) {
    if (offset + 4 > bytes.size()) throw std::out_of_range("field beyond the bytes");
    writeField(&bytes[offset], value);
    return bytes;
}

Bytes brokenRle8Bitmap() {
    constexpr std::int32_t kWidth = 16;
    constexpr std::int32_t kHeight = 8;
    Bytes bitmap = makeBmp({kWidth, kHeight, 8});
    const std::size_t dataOffset = 54 + 256 * 4;
    bitmap.resize(dataOffset);
    const Bytes runs{
        4, 7,   0,   3,   1, 2, 3, 0,  // a run of four, then three literal pixels (padded)
        0, 0,                          // end of line
        0, 2,   250, 250,              // a jump far beyond the picture
        5, 9,                          // a run drawn out there
        0, 200, 1,   2,   3,           // 200 literal pixels, of which the file holds three
    };
    bitmap.insert(bitmap.end(), runs.begin(), runs.end());
    const auto fileSize = static_cast<std::uint32_t>(bitmap.size());
    bitmap = withField(std::move(bitmap), 2, fileSize);
    bitmap = withField(std::move(bitmap), 30, 1);  // BI_RLE8
    return withField(std::move(bitmap), 34, static_cast<std::uint32_t>(runs.size()));
}

Bytes crypticBitmap(std::int32_t width, std::int32_t height, const Bytes& message) {
    Bytes carrier = makeBmp({width, height, 24});
    if (!carrierCanHold(static_cast<std::int64_t>(carrier.size()), static_cast<std::int64_t>(message.size()))) {
        throw std::invalid_argument("the bitmap cannot hold the message");
    }
    writeField(&carrier[kHiddenLengthOffset], static_cast<std::uint32_t>(message.size()));
    embedMessageReference(message.data(), message.size(), &carrier[CarrierHeaderSize]);
    return carrier;
}

}  // namespace velmic::test
