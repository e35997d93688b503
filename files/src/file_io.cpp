#include "velmic/file_io.h"

namespace velmic {

std::int64_t readFully(InputFile& input, std::uint8_t* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const std::int64_t got = input.read(buffer + total, size - total);
        if (got < 0) return -1;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

}  // namespace velmic
