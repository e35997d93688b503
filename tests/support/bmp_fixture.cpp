#include "bmp_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "codec/carrier_layout.h"

namespace velmic::test {
namespace {

// Stores the low byte first and overwrites in place, so out must already reach at + 1.
void put16(Bytes& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

}  // namespace

Bytes patternBytes(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    // Xorshift turns a state of zero into zero for good; the added constant keeps seed 0 from
    // starting there.
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<std::uint8_t>(state >> 7);
    }
    return bytes;
}

Bytes makeBmp(const BmpSetup& setup) {
    const int bpp = setup.bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw std::invalid_argument("bit depth");
    const std::uint32_t width = static_cast<std::uint32_t>(std::abs(setup.width));
    const std::uint32_t height = static_cast<std::uint32_t>(std::abs(setup.height));
    // Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes.
    const std::uint32_t rowSize = ((width * static_cast<std::uint32_t>(bpp) + 31) / 32) * 4;
    const std::uint32_t paletteSize = bpp <= 8 ? (1u << bpp) * 4 : 0;
    const std::uint32_t dataOffset = 54 + paletteSize;
    const std::uint32_t fileSize = dataOffset + rowSize * height;

    // Bytes 46 to 53, the two colour counts, are not written below and stay 0, which means the
    // full palette.
    Bytes out(fileSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, fileSize);
    put32(out, 6, setup.reserved);
    put32(out, 10, dataOffset);
    put32(out, 14, 40);
    put32(out, 18, width);
    // The sign of setup.height was dropped above, so topDown alone decides the row order.
    const std::int32_t storedHeight =
        setup.topDown ? -static_cast<std::int32_t>(height) : static_cast<std::int32_t>(height);
    put32(out, 22, static_cast<std::uint32_t>(storedHeight));
    put16(out, 26, 1);
    put16(out, 28, static_cast<std::uint32_t>(bpp));
    put32(out, 30, 0);  // uncompressed
    put32(out, 34, rowSize * height);
    put32(out, 38, 2835);
    put32(out, 42, 2835);

    const Bytes noise = patternBytes(paletteSize + rowSize * height, setup.seed);
    std::copy(noise.begin(), noise.end(), out.begin() + 54);
    // The noise went over the palette too, where the fourth byte of an entry is reserved and has
    // to be 0.
    for (std::uint32_t entry = 0; entry < paletteSize / 4; ++entry) out[54 + entry * 4 + 3] = 0;
    return out;
}

Bytes withHiddenMessage(Bytes carrier, const Bytes& message) {
    if (!carrierCanHold(static_cast<std::int64_t>(carrier.size()), static_cast<std::int64_t>(message.size())))
        throw std::invalid_argument("carrier too small");
    writeField(&carrier[kHiddenLengthOffset], static_cast<std::uint32_t>(message.size()));
    for (std::size_t k = 0; k < message.size(); ++k) {
        for (int i = 0; i < 8; ++i) {
            // A message byte takes eight carrier bytes, bit 7 first: k = 2 and i = 3 put bit 4
            // into the byte 19 past the header.
            auto& byte = carrier[static_cast<std::size_t>(CarrierHeaderSize) + 8 * k + static_cast<std::size_t>(i)];
            byte = byteCarrying(byte, GetBit(message[k], 7 - i));
        }
    }
    return carrier;
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

namespace {

// Names are UTF-8 here, on Windows as well, where a bare std::string would be
// taken in the local code page.
std::filesystem::path fromUtf8(const std::string& name) { return std::filesystem::u8path(name); }

}  // namespace

Bytes readFileBytes(const std::string& path) {
    std::ifstream in(fromUtf8(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers a failed open as well, since writing to a stream that did not open leaves
    // it in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path) { return std::filesystem::exists(fromUtf8(path)); }

ScratchDir::ScratchDir() : ScratchDir(std::filesystem::temp_directory_path().u8string()) {}

// A new folder with a random name, made with the folder's own mode (0700 where
// there are modes, as mkdtemp makes it); create_directory is false where the
// name is taken, so a name is never shared.
ScratchDir::ScratchDir(const std::string& parent) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const std::filesystem::path candidate = fromUtf8(parent) / ("velmic-test-" + std::string(suffix));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            m_path = candidate.u8string();
            return;
        }
        // No error means the name was taken, so the loop draws another; an error, such as a
        // missing parent, would meet the next name too.
        if (error) break;
    }
    throw std::runtime_error("cannot make a scratch folder");
}

ScratchDir::~ScratchDir() {
    // The error_code form keeps remove_all from throwing file system errors out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fromUtf8(m_path), ignored);
}

std::vector<std::string> ScratchDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fromUtf8(m_path)))
        names.push_back(entry.path().filename().u8string());
    // Directory iteration has no defined order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmic::test
