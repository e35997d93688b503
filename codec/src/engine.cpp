#include "velmic/engine.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "block_pipe.h"
#include "header_bytes.h"
#include "velmic/carrier_layout.h"
#include "velmic/carrier_probe.h"
#include "velmic/payload.h"

namespace velmic {
namespace {

// Small enough to stay in the L2 cache between the read, the bit work and
// the write; large enough that system calls cost little.
constexpr std::size_t kCarrierBlockSize = 256 * 1024;
constexpr std::size_t kMessageBlockSize = kCarrierBlockSize / kCarrierBytesPerMessageByte;
// Blocks in flight between the thread that reads and the one that writes.
constexpr std::size_t kBlocksInFlight = 4;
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

bool readExactly(InputFile& input, std::uint8_t* buffer, std::size_t size) {
    return readFully(input, buffer, size) == static_cast<std::int64_t>(size);
}

std::size_t messageChunk(std::int64_t remaining) {
    return static_cast<std::size_t>(std::min<std::int64_t>(remaining, kMessageBlockSize));
}

// Copies the carrier from its current position to its end, which must not
// come before the length it was measured at.
Outcome copyRest(InputFile& carrier, OutputFile& output, std::int64_t expected, const HideRequest& request,
                 Progress& progress) {
    const Outcome cantRead = Outcome::of(OutcomeKind::CantRead, request.carrierName);
    const Outcome cantWrite = Outcome::of(OutcomeKind::CantWrite, request.saveName);
    const Outcome cancelled = Outcome::of(OutcomeKind::Cancelled, request.saveName);
    std::int64_t copied = 0;
    const auto atEnd = [&] { return copied < expected ? cantRead : Outcome::done(); };
    using Status = OutputFile::CopyResult::Status;
    // The kernel copies what the carrier was measured to hold, and no more:
    // asking it for bytes past a full output would fail even with none left.
    while (copied < expected) {
        const auto copy = output.copyFrom(carrier, std::min(kKernelCopyPiece, expected - copied));
        if (copy.status == Status::Unsupported) break;
        if (copy.status == Status::ReadError) return cantRead;
        if (copy.status == Status::WriteError) return cantWrite;
        if (copy.bytes == 0) return atEnd();
        copied += copy.bytes;
        if (!progress.advance(copy.bytes)) return cancelled;
    }
    // Whatever is left, or has been added since, goes through memory.
    std::vector<std::uint8_t> buffer(kCarrierBlockSize);
    for (;;) {
        const std::int64_t got = carrier.read(buffer.data(), buffer.size());
        if (got < 0) return cantRead;
        if (got == 0) return atEnd();
        if (!output.write(buffer.data(), static_cast<std::size_t>(got))) return cantWrite;
        copied += got;
        if (!progress.advance(got)) return cancelled;
    }
}

Outcome commit(OutputFile& output, const std::string& saveName, OutcomeKind success) {
    if (!output.commit()) return Outcome::of(OutcomeKind::CantWrite, saveName);
    return {success, {}, {}, 0, 0};
}

// Runs produce on this thread while a second one writes, in order, the
// blocks it hands through the pipe: writing is the slowest part, and this
// way it overlaps with reading and the bit work. A pipe that refuses a block
// means the writer failed.
Outcome produceWhileWriting(OutputFile& output, std::size_t blockSize, const std::string& saveName,
                            const std::function<Outcome(detail::BlockPipe&)>& produce) {
    detail::BlockPipe pipe(blockSize, kBlocksInFlight);
    bool writeFailed = false;
    Outcome produced;
    {
        detail::PipeWorker writer(pipe, [&] {
            while (detail::Block* block = pipe.take()) {
                if (!output.write(block->bytes.data(), block->size)) {
                    writeFailed = true;
                    pipe.stop();
                    return;
                }
                pipe.release(block);
            }
        });
        produced = produce(pipe);
        if (produced.succeeded()) {
            pipe.finish();
            writer.wait();
        }
    }
    if (writeFailed) return Outcome::of(OutcomeKind::CantWrite, saveName);
    return produced;
}

// Reads the header and the payload area, lays the message in, and hands the
// blocks to the writer.
Outcome layCarrierAndMessage(InputFile& carrier, InputFile& message, std::int64_t messageSize,
                             const HideRequest& request, detail::BlockPipe& pipe, Progress& progress) {
    const Outcome cantWrite = Outcome::of(OutcomeKind::CantWrite, request.saveName);
    const Outcome cantReadCarrier = Outcome::of(OutcomeKind::CantRead, request.carrierName);
    const Outcome cancelled = Outcome::of(OutcomeKind::Cancelled, request.saveName);

    detail::Block* header = pipe.acquire();
    if (!header) return cantWrite;
    const auto headerSize = static_cast<std::size_t>(CarrierHeaderSize);
    // The carrier was measured large enough: one that ends early has changed since.
    if (!readExactly(carrier, header->bytes.data(), headerSize)) return cantReadCarrier;
    if (request.requireBitmap && !isBitmapSignature(header->bytes.data())) {
        return Outcome::of(OutcomeKind::NotBitmap, request.carrierName);
    }
    writeField(&header->bytes[kHiddenLengthOffset], static_cast<std::uint32_t>(messageSize));
    header->size = headerSize;
    pipe.push(header);
    if (!progress.advance(CarrierHeaderSize)) return cancelled;

    std::vector<std::uint8_t> messageBlock(kMessageBlockSize);
    for (std::int64_t remaining = messageSize; remaining > 0;) {
        const std::size_t chunk = messageChunk(remaining);
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        detail::Block* block = pipe.acquire();
        if (!block) return cantWrite;
        if (!readExactly(message, messageBlock.data(), chunk))
            return Outcome::of(OutcomeKind::CantRead, request.messageName);
        if (!readExactly(carrier, block->bytes.data(), carrierChunk)) return cantReadCarrier;
        embedMessage(messageBlock.data(), chunk, block->bytes.data());
        block->size = carrierChunk;
        pipe.push(block);
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return cancelled;
    }
    return Outcome::done();
}

// Runs consume on this thread while a second one reads the input's next
// total bytes into the pipe's blocks, in order: copying the carrier out of
// the page cache is the largest part of recovery, and this way it overlaps
// with the bit work and the writes. When the input fails or ends early the
// blocks stop coming, and that is the outcome unless consume failed first.
Outcome consumeWhileReading(InputFile& input, std::int64_t total, const std::string& inputName,
                            const std::function<Outcome(detail::BlockPipe&)>& consume) {
    detail::BlockPipe pipe(kCarrierBlockSize, kBlocksInFlight);
    bool readFailed = false;
    Outcome consumed;
    {
        detail::PipeWorker reader(pipe, [&] {
            for (std::int64_t remaining = total; remaining > 0;) {
                detail::Block* block = pipe.acquire();
                if (!block) return;
                const auto size = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kCarrierBlockSize));
                if (!readExactly(input, block->bytes.data(), size)) {
                    readFailed = true;
                    break;
                }
                block->size = size;
                pipe.push(block);
                remaining -= static_cast<std::int64_t>(size);
            }
            pipe.finish();
        });
        consumed = consume(pipe);
        if (consumed.succeeded()) reader.wait();
    }
    if (consumed.succeeded() && readFailed) return Outcome::of(OutcomeKind::CantRead, inputName);
    return consumed;
}

// Gathers the message bits from each block of the payload area as the reader
// hands it over, and writes the message bytes.
Outcome gatherMessage(OutputFile& output, const RecoverRequest& request, detail::BlockPipe& pipe, Progress& progress) {
    std::vector<std::uint8_t> messageBlock(kMessageBlockSize);
    while (detail::Block* block = pipe.take()) {
        const std::size_t carrierChunk = block->size;
        const std::size_t chunk = carrierChunk / kCarrierBytesPerMessageByte;
        extractMessage(block->bytes.data(), chunk, messageBlock.data());
        pipe.release(block);
        if (!output.write(messageBlock.data(), chunk)) return Outcome::of(OutcomeKind::CantWrite, request.saveName);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) {
            return Outcome::of(OutcomeKind::Cancelled, request.saveName);
        }
    }
    return Outcome::done();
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

    Progress progress(onProgress, carrierSize);
    if (!progress.start()) return Outcome::of(OutcomeKind::Cancelled, request.saveName);

    const Outcome laid =
        produceWhileWriting(*output, kCarrierBlockSize, request.saveName, [&](detail::BlockPipe& pipe) {
            return layCarrierAndMessage(*carrier, *message, messageSize, request, pipe, progress);
        });
    if (!laid.succeeded()) return laid;

    const std::int64_t tailSize = carrierSize - CarrierHeaderSize - kCarrierBytesPerMessageByte * messageSize;
    const Outcome tail = copyRest(*carrier, *output, tailSize, request, progress);
    if (!tail.succeeded()) return tail;
    return commit(*output, request.saveName, OutcomeKind::Done);
}

Outcome recoverFile(FileSystem& files, const RecoverRequest& request, const ProgressCallback& onProgress) {
    auto carrier = files.openForReading(request.carrierName);
    if (!carrier) return Outcome::of(OutcomeKind::CantOpen, request.carrierName);
    auto output = files.createOutput(request.saveName);
    if (!output) return Outcome::of(OutcomeKind::CantCreate, request.saveName);
    const Outcome cantRead = Outcome::of(OutcomeKind::CantRead, request.carrierName);
    const Outcome cancelled = Outcome::of(OutcomeKind::Cancelled, request.saveName);

    // Bytes past the end of a short carrier read as 0xFF.
    std::vector<std::uint8_t> header(static_cast<std::size_t>(CarrierHeaderSize));
    if (!detail::readHeaderBytes(*carrier, header.data(), static_cast<std::size_t>(kHiddenLengthEnd))) return cantRead;
    if (request.requireBitmap && !isBitmapSignature(header.data())) {
        return Outcome::of(OutcomeKind::NotBitmap, request.carrierName);
    }
    const std::int32_t hiddenLength = readField(&header[kHiddenLengthOffset]);
    if (hiddenLength == 0) {
        if (request.requireMessage) return Outcome::of(OutcomeKind::NoMessage, request.carrierName);
        return commit(*output, request.saveName, OutcomeKind::NothingHidden);
    }
    const std::int64_t carrierSize = carrier->length();
    if (carrierSize < 0) return cantRead;
    // A foreign file can claim any length; only what the carrier can hold is real.
    if (!hiddenLengthPlausible(hiddenLength, carrierSize)) {
        return Outcome::damaged(request.carrierName, hiddenLength, carrierCapacity(carrierSize));
    }

    const std::int64_t messageSize = hiddenLength;
    Progress progress(onProgress, CarrierHeaderSize + kCarrierBytesPerMessageByte * messageSize);
    if (!progress.start()) return cancelled;
    if (!readExactly(*carrier, header.data() + kHiddenLengthEnd, header.size() - kHiddenLengthEnd)) return cantRead;
    if (!progress.advance(CarrierHeaderSize)) return cancelled;

    const Outcome gathered =
        consumeWhileReading(*carrier, kCarrierBytesPerMessageByte * messageSize, request.carrierName,
                            [&](detail::BlockPipe& pipe) { return gatherMessage(*output, request, pipe, progress); });
    if (!gathered.succeeded()) return gathered;
    return commit(*output, request.saveName, OutcomeKind::Done);
}

}  // namespace velmic
