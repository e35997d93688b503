#include "velmic/engine.h"

#include <algorithm>
#include <functional>
#include <memory>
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
// Recovery's reading thread hands over the message gathered from eight
// carrier blocks at a time, so that the threads seldom have to wake each other.
constexpr std::size_t kGatheredBlockSize = 8 * kMessageBlockSize;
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

// Whether an input has nothing left to read: one that holds more than it
// measured has changed during the run, or its size is not what it holds.
bool atEnd(InputFile& input) {
    std::uint8_t extra = 0;
    return input.read(&extra, 1) == 0;
}

std::size_t messageChunk(std::int64_t remaining) {
    return static_cast<std::size_t>(std::min<std::int64_t>(remaining, kMessageBlockSize));
}

// The outcomes a run can end with, each built here from the run's names.
struct RunOutcomes {
    std::string carrier;
    std::string message;  // empty for a recovery
    std::string save;

    Outcome carrierUnreadable() const { return Outcome::of(OutcomeKind::CantRead, carrier); }
    Outcome messageUnreadable() const { return Outcome::of(OutcomeKind::CantRead, message); }
    Outcome outputUnwritable() const { return Outcome::of(OutcomeKind::CantWrite, save); }
    Outcome cancelled() const { return Outcome::of(OutcomeKind::Cancelled, save); }
    // An output that could not be created (failed: CantCreate) or put in
    // place (CantWrite), or whose name was taken or changed meanwhile.
    Outcome outputRefused(OutputStatus status, OutcomeKind failed) const {
        if (status == OutputStatus::NameTaken) return Outcome::of(OutcomeKind::OutputExists, save);
        if (status == OutputStatus::NameChanged) return Outcome::of(OutcomeKind::OutputChanged, save);
        return Outcome::of(failed, save);
    }
};

Outcome openInput(FileSystem& files, const std::string& name, std::unique_ptr<InputFile>& input) {
    OpenedInput opened = files.openInput(name);
    input = std::move(opened.file);
    return input ? Outcome::done() : Outcome::of(OutcomeKind::CantOpen, name, opened.cause);
}

Outcome createOutput(FileSystem& files, const OutputPolicy& policy, const RunOutcomes& outcomes,
                     std::unique_ptr<OutputFile>& output) {
    CreatedOutput created = files.createOutput(outcomes.save, policy);
    output = std::move(created.file);
    if (output) return Outcome::done();
    Outcome refused = outcomes.outputRefused(created.status, OutcomeKind::CantCreate);
    refused.cause = created.cause;
    return refused;
}

Outcome commit(OutputFile& output, const RunOutcomes& outcomes, OutcomeKind success) {
    const OutputStatus placed = output.commit();
    if (placed == OutputStatus::PlacedUnflushed)
        return Outcome::of(OutcomeKind::DoneUnflushed, outcomes.save, output.lastError());
    if (placed != OutputStatus::Ready) {
        Outcome refused = outcomes.outputRefused(placed, OutcomeKind::CantWrite);
        refused.cause = output.lastError();
        return refused;
    }
    return {success, {}, {}, 0, 0};
}

// Copies the carrier from its current position to the length it was
// measured at, which must be its end.
Outcome copyRest(InputFile& carrier, OutputFile& output, std::int64_t expected, const RunOutcomes& outcomes,
                 Progress& progress) {
    std::int64_t copied = 0;
    using Status = OutputFile::CopyResult::Status;
    // The kernel copies what the carrier was measured to hold, and no more:
    // asking it for bytes past a full output would fail even with none left.
    while (copied < expected) {
        const auto copy = output.copyFrom(carrier, std::min(kKernelCopyPiece, expected - copied));
        if (copy.status == Status::Unsupported) break;
        if (copy.status == Status::ReadError || (copy.status == Status::Copied && copy.bytes == 0))
            return outcomes.carrierUnreadable();
        if (copy.status == Status::WriteError) return outcomes.outputUnwritable();
        copied += copy.bytes;
        if (!progress.advance(copy.bytes)) return outcomes.cancelled();
    }
    // Whatever is left goes through memory.
    std::vector<std::uint8_t> buffer(kCarrierBlockSize);
    while (copied < expected) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(expected - copied, kCarrierBlockSize));
        const std::int64_t got = carrier.read(buffer.data(), wanted);
        if (got <= 0) return outcomes.carrierUnreadable();
        if (!output.write(buffer.data(), static_cast<std::size_t>(got))) return outcomes.outputUnwritable();
        copied += got;
        if (!progress.advance(got)) return outcomes.cancelled();
    }
    return atEnd(carrier) ? Outcome::done() : outcomes.carrierUnreadable();
}

// Runs produce on this thread while a second one writes, in order, the
// blocks it hands through the pipe, so that the writes overlap with reading
// and the bit work. A pipe that refuses a block means the writer failed.
Outcome produceWhileWriting(OutputFile& output, std::size_t blockSize, const RunOutcomes& outcomes,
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
    if (writeFailed) return outcomes.outputUnwritable();
    return produced;
}

// The inputs of a hiding, opened, with the sizes they measured and the
// carrier's header.
struct HideInputs {
    std::unique_ptr<InputFile> carrier;
    std::unique_ptr<InputFile> message;
    std::int64_t carrierSize = -1;
    std::int64_t messageSize = -1;
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(static_cast<std::size_t>(CarrierHeaderSize));
    std::int64_t headerRead = 0;  // how many header bytes the carrier held
};

Outcome testCapacity(const HideInputs& inputs, const RunOutcomes& outcomes) {
    if (carrierCanHold(inputs.carrierSize, inputs.messageSize)) return Outcome::done();
    return Outcome::tooLarge(outcomes.message, outcomes.carrier, inputs.messageSize,
                             carrierCapacity(inputs.carrierSize));
}

// What the first bytes read from a carrier of carrierSize bytes say, in this
// order: a read error, no bitmap where one is required, or more bytes than
// the carrier measured, which means it changed since.
Outcome checkCarrierHeader(std::int64_t headerRead, std::int64_t carrierSize, const std::uint8_t* header,
                           bool requireBitmap, const RunOutcomes& outcomes) {
    if (headerRead < 0) return outcomes.carrierUnreadable();
    if (requireBitmap && !isBitmapSignature(header)) return Outcome::of(OutcomeKind::NotBitmap, outcomes.carrier);
    if (headerRead > carrierSize) return outcomes.carrierUnreadable();
    return Outcome::done();
}

Outcome readCarrierHeader(HideInputs& inputs, bool requireBitmap, const RunOutcomes& outcomes) {
    inputs.headerRead = detail::readHeaderBytes(*inputs.carrier, inputs.header.data(), inputs.header.size());
    return checkCarrierHeader(inputs.headerRead, inputs.carrierSize, inputs.header.data(), requireBitmap, outcomes);
}

// The window's order: both sizes measured by name and the capacity tested
// before anything is opened. What is opened must then be what was measured.
Outcome measureThenOpen(FileSystem& files, HideInputs& inputs, const RunOutcomes& outcomes) {
    inputs.carrierSize = files.measure(outcomes.carrier);
    inputs.messageSize = files.measure(outcomes.message);
    if (Outcome refused = testCapacity(inputs, outcomes); !refused.succeeded()) return refused;
    if (Outcome refused = openInput(files, outcomes.carrier, inputs.carrier); !refused.succeeded()) return refused;
    if (Outcome refused = openInput(files, outcomes.message, inputs.message); !refused.succeeded()) return refused;
    // A message that could not be measured cannot be hidden, even if it opens now.
    if (inputs.messageSize < 0) return Outcome::of(OutcomeKind::CantOpen, outcomes.message);
    if (inputs.carrier->length() != inputs.carrierSize) return outcomes.carrierUnreadable();
    if (inputs.message->length() != inputs.messageSize) return outcomes.messageUnreadable();
    return Outcome::done();
}

// The first real problem: an input that cannot be opened, then a carrier
// that is no bitmap, then the capacity.
Outcome openThenMeasure(FileSystem& files, HideInputs& inputs, bool requireBitmap, const RunOutcomes& outcomes) {
    if (Outcome refused = openInput(files, outcomes.carrier, inputs.carrier); !refused.succeeded()) return refused;
    if (Outcome refused = openInput(files, outcomes.message, inputs.message); !refused.succeeded()) return refused;
    inputs.carrierSize = inputs.carrier->length();
    inputs.messageSize = inputs.message->length();
    if (inputs.carrierSize < 0) return outcomes.carrierUnreadable();
    if (inputs.messageSize < 0) return outcomes.messageUnreadable();
    if (Outcome refused = readCarrierHeader(inputs, requireBitmap, outcomes); !refused.succeeded()) return refused;
    return testCapacity(inputs, outcomes);
}

// Lays the message into the payload area behind the header and hands the
// blocks to the writer.
Outcome layCarrierAndMessage(HideInputs& inputs, detail::BlockPipe& pipe, const RunOutcomes& outcomes,
                             Progress& progress) {
    detail::Block* header = pipe.acquire();
    if (!header) return outcomes.outputUnwritable();
    std::copy(inputs.header.begin(), inputs.header.end(), header->bytes.data());
    writeField(&header->bytes[kHiddenLengthOffset], static_cast<std::uint32_t>(inputs.messageSize));
    header->size = inputs.header.size();
    pipe.push(header);
    if (!progress.advance(CarrierHeaderSize)) return outcomes.cancelled();

    std::vector<std::uint8_t> messageBlock(kMessageBlockSize);
    for (std::int64_t remaining = inputs.messageSize; remaining > 0;) {
        const std::size_t chunk = messageChunk(remaining);
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        detail::Block* block = pipe.acquire();
        if (!block) return outcomes.outputUnwritable();
        if (!readExactly(*inputs.message, messageBlock.data(), chunk)) return outcomes.messageUnreadable();
        if (!readExactly(*inputs.carrier, block->bytes.data(), carrierChunk)) return outcomes.carrierUnreadable();
        embedMessage(messageBlock.data(), chunk, block->bytes.data());
        block->size = carrierChunk;
        pipe.push(block);
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return outcomes.cancelled();
    }
    // Never hidden only in part.
    return atEnd(*inputs.message) ? Outcome::done() : outcomes.messageUnreadable();
}

// Reads the payload area block by block into one buffer that stays in the
// cache and gathers the message bits from each block into the pipe's blocks;
// false when the carrier cannot be read.
bool gatherMessage(InputFile& carrier, std::int64_t messageSize, detail::BlockPipe& pipe) {
    detail::BlockBytes carrierBlock(kCarrierBlockSize);
    for (std::int64_t remaining = messageSize; remaining > 0;) {
        detail::Block* gathered = pipe.acquire();
        if (!gathered) return true;  // the writing side stopped
        gathered->size = 0;
        while (remaining > 0 && gathered->size < kGatheredBlockSize) {
            const std::size_t chunk = messageChunk(remaining);
            if (!readExactly(carrier, carrierBlock.data(), chunk * kCarrierBytesPerMessageByte)) return false;
            extractMessage(carrierBlock.data(), chunk, &gathered->bytes[gathered->size]);
            gathered->size += chunk;
            remaining -= static_cast<std::int64_t>(chunk);
        }
        pipe.push(gathered);
    }
    return true;
}

// Writes the gathered message as it comes through the pipe, reporting the
// progress of what is written, one carrier block's worth at a time.
Outcome writeMessage(OutputFile& output, detail::BlockPipe& pipe, const RunOutcomes& outcomes, Progress& progress) {
    while (detail::Block* gathered = pipe.take()) {
        for (std::size_t offset = 0; offset < gathered->size; offset += kMessageBlockSize) {
            const std::size_t piece = std::min(kMessageBlockSize, gathered->size - offset);
            if (!output.write(&gathered->bytes[offset], piece)) return outcomes.outputUnwritable();
            if (!progress.advance(static_cast<std::int64_t>(piece * kCarrierBytesPerMessageByte))) {
                return outcomes.cancelled();
            }
        }
        pipe.release(gathered);
    }
    return Outcome::done();
}

// Recovers the message on two threads: a second one reads and gathers, so
// that the carrier's bytes stay in the cache of the core that reads them and
// only the message, an eighth as many bytes, crosses to this one, which
// writes it and reports the progress (on the caller's thread, as callers
// expect).
Outcome gatherWhileWriting(InputFile& carrier, OutputFile& output, std::int64_t messageSize,
                           const RunOutcomes& outcomes, Progress& progress) {
    detail::BlockPipe pipe(kGatheredBlockSize, kBlocksInFlight);
    bool readFailed = false;
    Outcome written;
    {
        detail::PipeWorker gatherer(pipe, [&] {
            readFailed = !gatherMessage(carrier, messageSize, pipe);
            pipe.finish();
        });
        written = writeMessage(output, pipe, outcomes, progress);
        if (written.succeeded()) gatherer.wait();
    }
    if (written.succeeded() && readFailed) return outcomes.carrierUnreadable();
    return written;
}

// A read or write failure with the system's reason, asked of the file
// that failed once the work on every thread has stopped. The names tell
// which file: each outcome names the file it is about.
Outcome withFileCause(Outcome outcome, const RunOutcomes& outcomes, const InputFile* carrier, const InputFile* message,
                      const OutputFile* output) {
    if (outcome.cause) return outcome;
    if (outcome.kind == OutcomeKind::CantRead) {
        if (carrier && outcome.file == outcomes.carrier) outcome.cause = carrier->lastError();
        if (!outcome.cause && message && outcome.file == outcomes.message) outcome.cause = message->lastError();
    } else if (outcome.kind == OutcomeKind::CantWrite && output) {
        outcome.cause = output->lastError();
    }
    return outcome;
}

Outcome hideInto(FileSystem& files, const HideRequest& request, const ProgressCallback& onProgress,
                 const RunOutcomes& outcomes, HideInputs& inputs, std::unique_ptr<OutputFile>& output) {
    const Outcome opened = request.openInputsFirst ? openThenMeasure(files, inputs, request.requireBitmap, outcomes)
                                                   : measureThenOpen(files, inputs, outcomes);
    if (!opened.succeeded()) return opened;
    const OutputPolicy policy{request.replace, request.flush, {inputs.carrier.get(), inputs.message.get()}};
    if (Outcome refused = createOutput(files, policy, outcomes, output); !refused.succeeded()) return refused;
    // In the window's order the carrier's header is read once the output is made.
    if (!request.openInputsFirst) {
        const Outcome header = readCarrierHeader(inputs, request.requireBitmap, outcomes);
        if (!header.succeeded()) return header;
    }
    // The carrier measured large enough: one that holds less has changed since.
    if (inputs.headerRead != CarrierHeaderSize) return outcomes.carrierUnreadable();

    Progress progress(onProgress, inputs.carrierSize);
    if (!progress.start()) return outcomes.cancelled();
    const Outcome laid = produceWhileWriting(*output, kCarrierBlockSize, outcomes, [&](detail::BlockPipe& pipe) {
        return layCarrierAndMessage(inputs, pipe, outcomes, progress);
    });
    if (!laid.succeeded()) return laid;

    const std::int64_t tailSize =
        inputs.carrierSize - CarrierHeaderSize - kCarrierBytesPerMessageByte * inputs.messageSize;
    const Outcome tail = copyRest(*inputs.carrier, *output, tailSize, outcomes, progress);
    if (!tail.succeeded()) return tail;
    return commit(*output, outcomes, OutcomeKind::Done);
}

Outcome recoverInto(FileSystem& files, const RecoverRequest& request, const ProgressCallback& onProgress,
                    const RunOutcomes& outcomes, std::unique_ptr<InputFile>& carrier,
                    std::unique_ptr<OutputFile>& output) {
    if (Outcome refused = openInput(files, request.carrierName, carrier); !refused.succeeded()) return refused;
    const OutputPolicy policy{request.replace, request.flush, {carrier.get()}};
    if (Outcome refused = createOutput(files, policy, outcomes, output); !refused.succeeded()) return refused;

    std::vector<std::uint8_t> header(static_cast<std::size_t>(CarrierHeaderSize));
    const std::int64_t headerRead =
        detail::readHeaderBytes(*carrier, header.data(), static_cast<std::size_t>(kHiddenLengthEnd));
    const std::int64_t carrierSize = carrier->length();
    if (carrierSize < 0) return outcomes.carrierUnreadable();
    if (Outcome refused = checkCarrierHeader(headerRead, carrierSize, header.data(), request.requireBitmap, outcomes);
        !refused.succeeded())
        return refused;
    const std::int32_t hiddenLength = readField(&header[kHiddenLengthOffset]);
    if (hiddenLength == 0) {
        if (request.requireMessage) return Outcome::of(OutcomeKind::NoMessage, request.carrierName);
        return commit(*output, outcomes, OutcomeKind::NothingHidden);
    }
    // A foreign file can claim any length; only what the carrier can hold is real.
    if (!hiddenLengthPlausible(hiddenLength, carrierSize)) {
        return Outcome::damaged(request.carrierName, hiddenLength, carrierCapacity(carrierSize));
    }

    const std::int64_t messageSize = hiddenLength;
    Progress progress(onProgress, CarrierHeaderSize + kCarrierBytesPerMessageByte * messageSize);
    if (!progress.start()) return outcomes.cancelled();
    if (!readExactly(*carrier, header.data() + kHiddenLengthEnd, header.size() - kHiddenLengthEnd))
        return outcomes.carrierUnreadable();
    if (!progress.advance(CarrierHeaderSize)) return outcomes.cancelled();

    const Outcome gathered = gatherWhileWriting(*carrier, *output, messageSize, outcomes, progress);
    if (!gathered.succeeded()) return gathered;
    return commit(*output, outcomes, OutcomeKind::Done);
}

}  // namespace

Outcome hideFile(FileSystem& files, const HideRequest& request, const ProgressCallback& onProgress) {
    const RunOutcomes outcomes{request.carrierName, request.messageName, request.saveName};
    HideInputs inputs;
    std::unique_ptr<OutputFile> output;
    const Outcome outcome = hideInto(files, request, onProgress, outcomes, inputs, output);
    return withFileCause(outcome, outcomes, inputs.carrier.get(), inputs.message.get(), output.get());
}

Outcome recoverFile(FileSystem& files, const RecoverRequest& request, const ProgressCallback& onProgress) {
    const RunOutcomes outcomes{request.carrierName, {}, request.saveName};
    std::unique_ptr<InputFile> carrier;
    std::unique_ptr<OutputFile> output;
    const Outcome outcome = recoverInto(files, request, onProgress, outcomes, carrier, output);
    return withFileCause(outcome, outcomes, carrier.get(), nullptr, output.get());
}

}  // namespace velmic
