// The yardstick for the engine's speed: the same carrier format hidden and
// recovered the slow, obvious way, one byte at a time through stdio, each
// parity counted bit by bit. Its outputs must match the real tool's byte for
// byte, so the benchmark can check both against each other.
//
//   velmic-baseline hide CARRIER MESSAGE OUT
//   velmic-baseline reveal CARRIER OUT
#include <sys/types.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "codec/carrier_layout.h"
#include "codec/outcome.h"

namespace {

using velmic::Outcome;
using velmic::OutcomeKind;

// The 54 BMP header bytes behind the hidden length, plus the 400 that never
// carry payload.
constexpr int kBytesAfterLength = static_cast<int>(velmic::CarrierHeaderSize - velmic::kHiddenLengthEnd);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string& name, const char* mode) { return File(std::fopen(name.c_str(), mode)); }

// The length of the named file, -1 when it cannot be opened.
std::int64_t measure(const std::string& name) {
    File file = openFile(name, "rb");
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return -1;
    return ftello(file.get());
}

// A byte read past the end counts as 0xFF, as the format defines.
std::uint8_t readByte(std::FILE* file) { return static_cast<std::uint8_t>(std::fgetc(file)); }

void copyBytes(std::FILE* from, std::FILE* to, int count) {
    for (int i = 0; i < count; ++i) std::fputc(readByte(from), to);
}

// Writing over an input would truncate it before it is read.
bool isSameFile(const std::string& output, const std::string& input) {
    std::error_code error;
    return std::filesystem::equivalent(output, input, error);
}

// Closes the output; keeps it only when the work succeeded and every byte
// written reached the file, so that a failure leaves no half-written output.
Outcome finishOutput(Outcome outcome, File output, const std::string& saveName) {
    const bool written = std::ferror(output.get()) == 0;
    const bool closed = std::fclose(output.release()) == 0;
    if (outcome.succeeded() && !(written && closed)) outcome = Outcome::of(OutcomeKind::CantWrite, saveName);
    if (!outcome.succeeded()) std::remove(saveName.c_str());
    return outcome;
}

Outcome readOutcome(std::FILE* input, const std::string& name) {
    return std::ferror(input) ? Outcome::of(OutcomeKind::CantRead, name) : Outcome::done();
}

Outcome hide(const std::string& carrierName, const std::string& messageName, const std::string& saveName) {
    const std::int64_t carrierSize = measure(carrierName);
    const std::int64_t messageSize = measure(messageName);
    if (!velmic::carrierCanHold(carrierSize, messageSize)) return Outcome::tooLarge(messageName, carrierName);
    File carrier = openFile(carrierName, "rb");
    if (!carrier) return Outcome::of(OutcomeKind::CantOpen, carrierName);
    File message = openFile(messageName, "rb");
    if (!message || messageSize < 0) return Outcome::of(OutcomeKind::CantOpen, messageName);
    if (isSameFile(saveName, carrierName) || isSameFile(saveName, messageName)) {
        return Outcome::of(OutcomeKind::CantCreate, saveName);
    }
    File output = openFile(saveName, "wb");
    if (!output) return Outcome::of(OutcomeKind::CantCreate, saveName);

    copyBytes(carrier.get(), output.get(), static_cast<int>(velmic::kHiddenLengthOffset));
    for (int i = 0; i < 4; ++i) {
        readByte(carrier.get());
        std::fputc(static_cast<int>((messageSize >> (8 * i)) & 0xFF), output.get());
    }
    copyBytes(carrier.get(), output.get(), kBytesAfterLength);

    for (std::int64_t k = 0; k < messageSize; ++k) {
        const std::uint8_t messageByte = readByte(message.get());
        for (int i = 0; i < 8; ++i) {
            const std::uint8_t carrierByte = readByte(carrier.get());
            std::fputc(velmic::byteCarrying(carrierByte, velmic::GetBit(messageByte, 7 - i)), output.get());
        }
    }
    for (int byte = std::fgetc(carrier.get()); byte != EOF; byte = std::fgetc(carrier.get())) {
        std::fputc(byte, output.get());
    }

    Outcome outcome = readOutcome(carrier.get(), carrierName);
    if (outcome.succeeded()) outcome = readOutcome(message.get(), messageName);
    return finishOutput(outcome, std::move(output), saveName);
}

Outcome reveal(const std::string& carrierName, const std::string& saveName) {
    File carrier = openFile(carrierName, "rb");
    if (!carrier) return Outcome::of(OutcomeKind::CantOpen, carrierName);
    std::uint8_t field[4];
    for (int i = 0; i < static_cast<int>(velmic::kHiddenLengthOffset); ++i) readByte(carrier.get());
    for (std::uint8_t& byte : field) byte = readByte(carrier.get());
    const std::int32_t hiddenLength = velmic::readField(field);
    // A foreign file can claim any length; refuse what the carrier cannot hold
    // rather than write up to 2 GiB of zeros.
    const std::int64_t carrierSize = measure(carrierName);
    if (hiddenLength != 0 && !velmic::hiddenLengthPlausible(hiddenLength, carrierSize)) {
        return Outcome::damaged(carrierName, hiddenLength, velmic::carrierCapacity(carrierSize));
    }
    if (isSameFile(saveName, carrierName)) return Outcome::of(OutcomeKind::CantCreate, saveName);
    File output = openFile(saveName, "wb");
    if (!output) return Outcome::of(OutcomeKind::CantCreate, saveName);

    for (int i = 0; i < kBytesAfterLength; ++i) readByte(carrier.get());
    for (std::int32_t k = 0; k < hiddenLength; ++k) {
        int messageByte = 0;
        for (int i = 0; i < 8; ++i) messageByte = messageByte << 1 | velmic::bitCarriedBy(readByte(carrier.get()));
        std::fputc(messageByte, output.get());
    }
    return finishOutput(readOutcome(carrier.get(), carrierName), std::move(output), saveName);
}

int usage() {
    std::fputs(
        "usage: velmic-baseline hide CARRIER MESSAGE OUT\n"
        "       velmic-baseline reveal CARRIER OUT\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    Outcome outcome;
    if (command == "hide" && argc == 5) {
        outcome = hide(argv[2], argv[3], argv[4]);
    } else if (command == "reveal" && argc == 4) {
        outcome = reveal(argv[2], argv[3]);
    } else {
        return usage();
    }
    if (outcome.succeeded()) return 0;
    std::fprintf(stderr, "%s\n", velmic::outcomeText(outcome).c_str());
    return 1;
}
