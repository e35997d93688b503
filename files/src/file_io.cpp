/*
 * Loops that carry on after short reads, and the readers shared by several inputs.
 */
#include "files/file_io.h"

#include <algorithm>

namespace velmic {

std::int64_t InputFile::skip(std::int64_t count) {
    std::uint8_t dropped[16384];
    std::int64_t done = 0;
    while (done < count) {
        // A count of 20000 asks for 16384 bytes, then 3616 if the first read was full.
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count - done, sizeof dropped));
        const std::int64_t got = read(dropped, piece);
        if (got < 0) return -1;
        if (got == 0) break;
        done += got;
    }
    return done;
}

std::int64_t readFully(InputFile& input, std::uint8_t* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const std::int64_t got = input.read(buffer + total, size - total);
        // The count of bytes already placed in buffer is lost here.
        if (got < 0) return -1;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

Readers readersOfAll(const std::vector<const InputFile*>& inputs) {
    // Starts from the default Readers, which is also the result for no inputs.
    Readers readers;
    for (const InputFile* input : inputs) readers = readers.narrowedTo(input->readers());
    return readers;
}

}  // namespace velmic
