// Small real bitmaps and scratch folders, made in code for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmic::test {

using Bytes = std::vector<std::uint8_t>;

struct BmpSetup {
    std::int32_t width = 16;
    std::int32_t height = 16;
    int bitsPerPixel = 24;       // 1, 4, 8, 24 or 32
    bool topDown = false;        // stores a negative height
    std::uint32_t reserved = 0;  // the two reserved words (the hidden length)
    std::uint32_t seed = 1;      // varies the pixel content
};

// A complete, valid uncompressed BMP file (palette for depths up to 8).
Bytes makeBmp(const BmpSetup& setup);

// carrier with message laid in as hiding lays it: the length in the
// reserved words, one bit in the parity of each byte from offset 454 on.
// The carrier must be large enough.
Bytes withHiddenMessage(Bytes carrier, const Bytes& message);

// Deterministic pseudo-random bytes.
Bytes patternBytes(std::size_t size, std::uint32_t seed = 7);

// The first size bytes of bytes: a file that ends early.
Bytes cut(Bytes bytes, std::size_t size);

Bytes readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const Bytes& bytes);
bool fileExists(const std::string& path);

// A fresh folder under the system's temporary folder (or under parent),
// removed with everything in it when the object goes.
class ScratchDir {
public:
    ScratchDir();
    explicit ScratchDir(const std::string& parent);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string m_path;
};

}  // namespace velmic::test
