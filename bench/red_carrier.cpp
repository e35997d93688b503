// Writes a 24-bit BMP carrier of random red pixels for bench/run-window-bench:
// every pixel has red 128 to 255 and green and blue 0 to 63, so a preview of
// it, at any scale, is red in every part, and velmic-window-watch can tell
// it on the screen from anything else the window or a dialog draws there.
// Hiding changes only the lowest bits, so the result looks the same.
//
//   velmic-red-carrier WIDTH HEIGHT FILE
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

void put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// xorshift64*: fast, and random enough for pixels.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_state(seed | 1) {}
    std::uint64_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1DULL;
    }

private:
    std::uint64_t m_state;
};

long dimension(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 65535) {
        std::fprintf(stderr, "velmic-red-carrier: a size from 1 to 65535 was expected, not %s\n", text);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmic-red-carrier WIDTH HEIGHT FILE\n");
        return 2;
    }
    const long width = dimension(argv[1]);
    const long height = dimension(argv[2]);
    const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) / 4 * 4;
    const std::uint64_t pixelBytes = rowBytes * std::uint64_t(height);
    constexpr std::uint32_t kHeaderBytes = 54;
    if (pixelBytes + kHeaderBytes > 0xffffffffULL) {
        std::fprintf(stderr, "velmic-red-carrier: %ld x %ld does not fit a BMP's 32-bit size\n", width, height);
        return 2;
    }

    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    put32(header, std::uint32_t(kHeaderBytes + pixelBytes));
    put32(header, 0);  // clean: nothing hidden
    put32(header, kHeaderBytes);
    put32(header, 40);
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    put16(header, 1);
    put16(header, 24);
    put32(header, 0);
    put32(header, std::uint32_t(pixelBytes));
    put32(header, 2835);
    put32(header, 2835);
    put32(header, 0);
    put32(header, 0);

    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) {
        std::fprintf(stderr, "velmic-red-carrier: cannot create %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    Noise noise{std::random_device{}() * 0x9E3779B97F4A7C15ULL + std::uint64_t(height)};
    std::vector<unsigned char> row(rowBytes, 0);
    for (long y = 0; written && y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const std::uint64_t bits = noise.next();
            row[std::size_t(x) * 3] = static_cast<unsigned char>(bits & 63);               // blue
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>((bits >> 8) & 63);    // green
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(128 | (bits >> 16));  // red
        }
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "velmic-red-carrier: cannot write %s: %s\n", argv[3], std::strerror(errno));
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
