#include "velmic/engine.h"

#include <algorithm>
#include <vector>

#include "velmic/carrier_layout.h"
#include "velmic/payload.h"

namespace velmic {
namespace {

// Small enough to stay in the L2 cache between the read, the bit work and
// the write; large enough that system calls cost little.
constexpr std::size_t kCarrierBlockSize = 256 * 1024;
constexpr std::size_t kMessageBlockSize = kCarrierBlockSize / kCarrierBytesPerMessageByte;
// The untouched tail is copied by the kernel in pieces of this size, so that
// progress is still reported and a cancel is still heard.
constexpr std::int64_t kKernelCopyPiece = 16 * 1024 * 1024;

class Progress {
public:
    Progress(const ProgressCallback& callback, std::int64_t total) : m_callback(callback), m_total(total) {}

    // False when the caller asked to stop.
    bool start() { return report(); }
    bool advance(std::int64_t bytes) {
        m_done += bytes;
        return report();
    }

private:
    bool report() const { return !m_callback || m_callback(m_done, m_total); }

    const ProgressCallback& m_callback;
    std::int64_t m_total;
    std::int64_t m_done = 0;
};

// Where the bytes of one operation go, and the names its failures concern.
struct Streams {
    InputFile& carrier;
    OutputFile& output;
    const std::string& carrierName;
    const std::string& saveName;
    std::vector<std::uint8_t>& block;

    Outcome cantRead() const { return Outcome::of(OutcomeKind::CantRead, carrierName); }
    Outcome cantWrite() const { return Outcome::of(OutcomeKind::CantWrite, saveName); }

    // Reads exactly size carrier bytes into the block; a carrier that ends
    // early has changed since it was measured.
    bool readCarrier(std::size_t size) {
        return readFully(carrier, block.data(), size) == static_cast<std::int64_t>(size);
    }
    bool write(const std::uint8_t* data, std::size_t size) { return output.write(data, size); }
};

bool isBitmapSignature(const std::uint8_t* header) { return header[0] == 'B' && header[1] == 'M'; }

// Copies the carrier from its current position to its end.
Outcome copyRest(Streams& streams, Progress& progress) {
    for (;;) {
        const auto copy = streams.output.copyFrom(streams.carrier, kKernelCopyPiece);
        using Status = OutputFile::CopyResult::Status;
        if (copy.status == Status::Unsupported) break;
        if (copy.status == Status::ReadError) return streams.cantRead();
        if (copy.status == Status::WriteError) return streams.cantWrite();
        if (copy.bytes == 0) return Outcome::done();
        if (!progress.advance(copy.bytes)) return Outcome::of(OutcomeKind::Cancelled, streams.saveName);
    }
    for (;;) {
        const std::int64_t got = streams.carrier.read(streams.block.data(), streams.block.size());
        if (got < 0) return streams.cantRead();
        if (got == 0) return Outcome::done();
        if (!streams.write(streams.block.data(), static_cast<std::size_t>(got))) return streams.cantWrite();
        if (!progress.advance(got)) return Outcome::of(OutcomeKind::Cancelled, streams.saveName);
    }
}

Outcome commit(OutputFile& output, const std::string& saveName, OutcomeKind success) {
    if (!output.commit()) return Outcome::of(OutcomeKind::CantWrite, saveName);
    return {success, {}, {}, 0, 0};
}

}  // namespace

Outcome hideFile(FileSystem& files, const HideRequest& request, const ProgressCallback& onProgress) {
    const std::int64_t carrierSize = files.measure(request.carrierName);
    const std::int64_t messageSize = files.measure(request.messageName);
    if (!carrierCanHold(carrierSize, messageSize)) return Outcome::tooLarge(request.messageName, request.carrierName);

    auto carrier = files.openForReading(request.carrierName);
    if (!carrier) return Outcome::of(OutcomeKind::CantOpen, request.carrierName);
    auto message = files.openForReading(request.messageName);
    // A message that could not be measured cannot be hidden, even if it opens now.
    if (!message || messageSize < 0) return Outcome::of(OutcomeKind::CantOpen, request.messageName);
    auto output = files.createOutput(request.saveName);
    if (!output) return Outcome::of(OutcomeKind::CantCreate, request.saveName);

    std::vector<std::uint8_t> block(kCarrierBlockSize);
    std::vector<std::uint8_t> messageBlock(kMessageBlockSize);
    Streams streams{*carrier, *output, request.carrierName, request.saveName, block};
    const Outcome cancelled = Outcome::of(OutcomeKind::Cancelled, request.saveName);

    Progress progress(onProgress, carrierSize);
    if (!progress.start()) return cancelled;

    // The header, with the message length in place of the reserved words.
    const auto headerSize = static_cast<std::size_t>(CarrierHeaderSize);
    if (!streams.readCarrier(headerSize)) return streams.cantRead();
    if (request.requireBitmap && !isBitmapSignature(block.data())) {
        return Outcome::of(OutcomeKind::NotBitmap, request.carrierName);
    }
    writeField(&block[kHiddenLengthOffset], static_cast<std::uint32_t>(messageSize));
    if (!streams.write(block.data(), headerSize)) return streams.cantWrite();
    if (!progress.advance(CarrierHeaderSize)) return cancelled;

    for (std::int64_t remaining = messageSize; remaining > 0;) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kMessageBlockSize));
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        // A message that ends early has shrunk since it was measured.
        if (readFully(*message, messageBlock.data(), chunk) != static_cast<std::int64_t>(chunk)) {
            return Outcome::of(OutcomeKind::CantRead, request.messageName);
        }
        if (!streams.readCarrier(carrierChunk)) return streams.cantRead();
        embedMessage(messageBlock.data(), chunk, block.data());
        if (!streams.write(block.data(), carrierChunk)) return streams.cantWrite();
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return cancelled;
    }

    const Outcome tail = copyRest(streams, progress);
    if (!tail.succeeded()) return tail;
    return commit(*output, request.saveName, OutcomeKind::Done);
}

Outcome recoverFile(FileSystem& files, const RecoverRequest& request, const ProgressCallback& onProgress) {
    auto carrier = files.openForReading(request.carrierName);
    if (!carrier) return Outcome::of(OutcomeKind::CantOpen, request.carrierName);
    auto output = files.createOutput(request.saveName);
    if (!output) return Outcome::of(OutcomeKind::CantCreate, request.saveName);

    std::vector<std::uint8_t> block(kCarrierBlockSize);
    std::vector<std::uint8_t> messageBlock(kMessageBlockSize);
    Streams streams{*carrier, *output, request.carrierName, request.saveName, block};

    // Bytes past the end of a short carrier read as 0xFF.
    const auto headerSize = static_cast<std::size_t>(CarrierHeaderSize);
    std::fill_n(block.begin(), headerSize, std::uint8_t{0xFF});
    if (readFully(*carrier, block.data(), static_cast<std::size_t>(kHiddenLengthEnd)) < 0) return streams.cantRead();
    if (request.requireBitmap && !isBitmapSignature(block.data())) {
        return Outcome::of(OutcomeKind::NotBitmap, request.carrierName);
    }
    const std::int32_t hiddenLength = readField(&block[kHiddenLengthOffset]);
    if (hiddenLength == 0) {
        if (request.requireMessage) return Outcome::of(OutcomeKind::NoMessage, request.carrierName);
        return commit(*output, request.saveName, OutcomeKind::NothingHidden);
    }
    const std::int64_t carrierSize = carrier->length();
    if (carrierSize < 0) return streams.cantRead();
    // A foreign file can claim any length; only what the carrier can hold is real.
    if (!hiddenLengthPlausible(hiddenLength, carrierSize)) {
        return Outcome::damaged(request.carrierName, hiddenLength, carrierCapacity(carrierSize));
    }

    const std::int64_t messageSize = hiddenLength;
    Progress progress(onProgress, CarrierHeaderSize + kCarrierBytesPerMessageByte * messageSize);
    const Outcome cancelled = Outcome::of(OutcomeKind::Cancelled, request.saveName);
    if (!progress.start()) return cancelled;
    if (!streams.readCarrier(headerSize - static_cast<std::size_t>(kHiddenLengthEnd))) return streams.cantRead();
    if (!progress.advance(CarrierHeaderSize)) return cancelled;

    for (std::int64_t remaining = messageSize; remaining > 0;) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kMessageBlockSize));
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        if (!streams.readCarrier(carrierChunk)) return streams.cantRead();
        extractMessage(block.data(), chunk, messageBlock.data());
        if (!streams.write(messageBlock.data(), chunk)) return streams.cantWrite();
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return cancelled;
    }
    return commit(*output, request.saveName, OutcomeKind::Done);
}

}  // namespace velmic
