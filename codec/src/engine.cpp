#include "codec/engine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "bitmap/bitmap_header.h"
#include "block_bytes.h"
#include "codec/carrier_layout.h"
#include "codec/carrier_probe.h"
#include "codec/payload.h"
#include "decrypting_output.h"
#include "encrypting_input.h"
#include "header_bytes.h"
#include "remembered_progress.h"

namespace velmic {
namespace {

// Small enough to stay in the L2 cache between the read, the bit work and
// the write; large enough that system calls cost little.
constexpr std::size_t kCarrierBlockSize = 256 * 1024;
constexpr std::size_t kMessageBlockSize = kCarrierBlockSize / kCarrierBytesPerMessageByte;
// The untouched tail is copied by the kernel in pieces of this size, so that
// progress is still reported and a cancel is still heard.
constexpr std::int64_t kKernelCopyPiece = 16 * 1024 * 1024;
// Where the file system can (XFS, Btrfs), the kernel's copy shares the
// carrier's blocks with the output instead of copying their bytes, but only
// from an offset that is a multiple of the file system's block size in both
// files. The tail's first piece ends on a multiple of this, the largest
// block size those file systems use, so that every piece after it starts
// on one: the tail then costs neither the time nor the disk space of a
// copy. Where the kernel copies, that short piece is one call more.
constexpr std::int64_t kSharedBlockAlignment = 64 * 1024;
static_assert(kKernelCopyPiece % kSharedBlockAlignment == 0, "every whole piece ends on a shared block");

class Progress {
public:
    Progress(const ProgressCallback& callback, std::int64_t total) : m_callback(callback), m_total(total) {}

    // False when the caller asked to stop.
    bool start() { return report(); }
    // The last report again, for a long step that moves no bytes.
    bool stillWanted() const { return report(); }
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

// The system's reason for the last failure of a file, if it is open.
template <typename File>
SystemError causeOf(const File* file) {
    return file ? file->lastError() : SystemError{};
}

// The outcomes a run can end with, each built here from the run's names and,
// for a read or write that failed, the system's reason asked of the file
// that failed, as it fails.
struct RunOutcomes {
    std::string carrier;
    std::string message;  // empty for a recovery
    std::string save;
    // Each file from the moment it is open.
    const InputFile* carrierFile = nullptr;
    const InputFile* messageFile = nullptr;
    const OutputFile* outputFile = nullptr;

    Outcome carrierUnreadable() const { return Outcome::of(OutcomeKind::CantRead, carrier, causeOf(carrierFile)); }
    Outcome carrierChanged() const { return Outcome::of(OutcomeKind::ChangedWhileRead, carrier); }
    Outcome messageUnreadable() const { return Outcome::of(OutcomeKind::CantRead, message, causeOf(messageFile)); }
    Outcome outputUnwritable() const { return Outcome::of(OutcomeKind::CantWrite, save, causeOf(outputFile)); }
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

Outcome createOutput(FileSystem& files, const OutputPolicy& policy, RunOutcomes& outcomes,
                     std::unique_ptr<OutputFile>& output) {
    CreatedOutput created = files.createOutput(outcomes.save, policy);
    output = std::move(created.file);
    outcomes.outputFile = output.get();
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

// The bytes the kernel copies next from offset: up to the next multiple of
// kSharedBlockAlignment where offset is not on one, else a whole piece.
std::int64_t kernelPiece(std::int64_t offset) {
    const std::int64_t pastBoundary = offset % kSharedBlockAlignment;
    return pastBoundary == 0 ? kKernelCopyPiece : kSharedBlockAlignment - pastBoundary;
}

// Copies the carrier from offset, where it is read and the output has come
// to, to the length it was measured at, which must be its end.
Outcome copyRest(InputFile& carrier, OutputFile& output, std::int64_t offset, std::int64_t expected,
                 const RunOutcomes& outcomes, Progress& progress) {
    std::int64_t copied = 0;
    using Status = OutputFile::CopyResult::Status;
    // The kernel copies what the carrier was measured to hold, and no more:
    // asking it for bytes past a full output would fail even with none left.
    while (copied < expected) {
        const auto copy = output.copyFrom(carrier, std::min(kernelPiece(offset + copied), expected - copied));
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

// The inputs of a hiding, opened, with the sizes they measured and the
// carrier's header.
struct HideInputs {
    std::unique_ptr<InputFile> carrier;
    std::unique_ptr<InputFile> message;
    std::int64_t carrierSize = -1;
    std::int64_t messageSize = -1;
    std::vector<std::uint8_t> header = std::vector<std::uint8_t>(static_cast<std::size_t>(CarrierHeaderSize));
    std::int64_t headerRead = 0;  // how many header bytes the carrier held
    // The carrier's length and change time as it was opened, before any of
    // its bytes were read, where the system keeps them.
    std::optional<FileStamp> carrierStamp;
    // The message as it is hidden, when that is its encrypted container.
    detail::EncryptingInput* encrypting = nullptr;
};

// The message as it is hidden: the file itself or its encrypted container.
Outcome openMessage(FileSystem& files, const std::string& name, const Encryption* encryption, HideInputs& inputs) {
    if (Outcome refused = openInput(files, name, inputs.message); !refused.succeeded()) return refused;
    if (encryption) {
        auto encrypting = std::make_unique<detail::EncryptingInput>(std::move(inputs.message), *encryption);
        inputs.encrypting = encrypting.get();
        inputs.message = std::move(encrypting);
    }
    return Outcome::done();
}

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

// The carrier, then the message as it is hidden.
Outcome openInputs(FileSystem& files, const Encryption* encryption, HideInputs& inputs, RunOutcomes& outcomes) {
    if (Outcome refused = openInput(files, outcomes.carrier, inputs.carrier); !refused.succeeded()) return refused;
    outcomes.carrierFile = inputs.carrier.get();
    inputs.carrierStamp = inputs.carrier->stamp();
    if (Outcome refused = openMessage(files, outcomes.message, encryption, inputs); !refused.succeeded())
        return refused;
    outcomes.messageFile = inputs.message.get();
    return Outcome::done();
}

// The window's order: both sizes measured by name and the capacity tested
// before anything is opened. What is opened must then be what was measured.
Outcome measureThenOpen(FileSystem& files, HideInputs& inputs, const Encryption* encryption, RunOutcomes& outcomes) {
    inputs.carrierSize = files.measure(outcomes.carrier);
    inputs.messageSize = files.measure(outcomes.message);
    if (encryption) inputs.messageSize = encryptedSize(inputs.messageSize);
    if (Outcome refused = testCapacity(inputs, outcomes); !refused.succeeded()) return refused;
    if (Outcome refused = openInputs(files, encryption, inputs, outcomes); !refused.succeeded()) return refused;
    // A message that could not be measured cannot be hidden, even if it opens now.
    if (inputs.messageSize < 0) return Outcome::of(OutcomeKind::CantOpen, outcomes.message);
    if (inputs.carrier->length() != inputs.carrierSize) return outcomes.carrierUnreadable();
    if (inputs.message->length() != inputs.messageSize) return outcomes.messageUnreadable();
    return Outcome::done();
}

// The first real problem: an input that cannot be opened, then a carrier
// that is no bitmap, then the capacity.
Outcome openThenMeasure(FileSystem& files, HideInputs& inputs, bool requireBitmap, const Encryption* encryption,
                        RunOutcomes& outcomes) {
    if (Outcome refused = openInputs(files, encryption, inputs, outcomes); !refused.succeeded()) return refused;
    inputs.carrierSize = inputs.carrier->length();
    inputs.messageSize = inputs.message->length();
    if (inputs.carrierSize < 0) return outcomes.carrierUnreadable();
    if (inputs.messageSize < 0) return outcomes.messageUnreadable();
    if (Outcome refused = readCarrierHeader(inputs, requireBitmap, outcomes); !refused.succeeded()) return refused;
    return testCapacity(inputs, outcomes);
}

// Writes the header with the message's length, then lays the message into
// the payload area block by block. One thread reads, lays and writes each
// block while it is still in that core's cache: a writer thread on the other
// core would have to fetch every carrier byte from this one, and on two busy
// cores the hand-overs and the second thread's share of them cost more than
// the overlap saves.
Outcome layCarrierAndMessage(HideInputs& inputs, OutputFile& output, const RunOutcomes& outcomes, Progress& progress) {
    std::vector<std::uint8_t> header = inputs.header;
    writeField(&header[kHiddenLengthOffset], static_cast<std::uint32_t>(inputs.messageSize));
    if (!output.write(header.data(), header.size())) return outcomes.outputUnwritable();
    if (!progress.advance(CarrierHeaderSize)) return outcomes.cancelled();

    detail::BlockBytes carrierBlock(kCarrierBlockSize);
    detail::BlockBytes messageBlock(kMessageBlockSize);
    for (std::int64_t remaining = inputs.messageSize; remaining > 0;) {
        const std::size_t chunk = messageChunk(remaining);
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        if (!readExactly(*inputs.message, messageBlock.data(), chunk)) return outcomes.messageUnreadable();
        if (!readExactly(*inputs.carrier, carrierBlock.data(), carrierChunk)) return outcomes.carrierUnreadable();
        embedMessage(messageBlock.data(), chunk, carrierBlock.data());
        if (!output.write(carrierBlock.data(), carrierChunk)) return outcomes.outputUnwritable();
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return outcomes.cancelled();
    }
    // Never hidden only in part.
    return atEnd(*inputs.message) ? Outcome::done() : outcomes.messageUnreadable();
}

// Recovers the message on this thread, as hiding lays it: each carrier block
// is read and gathered while it is in this core's cache, and the message it
// held is written at once, so that progress tells what is written and a
// cancel is heard after every block. A second thread that gathered while
// this one wrote was tried: on two busy cores its hand-overs cost more
// processor time than the overlap saved.
Outcome gatherAndWrite(InputFile& carrier, OutputFile& output, std::int64_t messageSize, const RunOutcomes& outcomes,
                       Progress& progress) {
    detail::BlockBytes carrierBlock(kCarrierBlockSize);
    detail::BlockBytes messageBlock(kMessageBlockSize);
    for (std::int64_t remaining = messageSize; remaining > 0;) {
        const std::size_t chunk = messageChunk(remaining);
        const std::size_t carrierChunk = chunk * kCarrierBytesPerMessageByte;
        if (!readExactly(carrier, carrierBlock.data(), carrierChunk)) return outcomes.carrierUnreadable();
        extractMessage(carrierBlock.data(), chunk, messageBlock.data());
        if (!output.write(messageBlock.data(), chunk)) return outcomes.outputUnwritable();
        remaining -= static_cast<std::int64_t>(chunk);
        if (!progress.advance(static_cast<std::int64_t>(carrierChunk))) return outcomes.cancelled();
    }
    return Outcome::done();
}

Outcome hideInto(FileSystem& files, const HideRequest& request, const ProgressCallback& onProgress,
                 RunOutcomes& outcomes, HideInputs& inputs, std::unique_ptr<OutputFile>& output) {
    const bool measureFirst = request.checkOrder == HideCheckOrder::MeasureThenOpen;
    const Outcome opened = measureFirst
                               ? measureThenOpen(files, inputs, request.encryption, outcomes)
                               : openThenMeasure(files, inputs, request.requireBitmap, request.encryption, outcomes);
    if (!opened.succeeded()) return opened;
    // The output is as long as the carrier.
    const OutputPolicy policy{
        request.replace, request.flush, {inputs.carrier.get(), inputs.message.get()}, false, inputs.carrierSize};
    if (Outcome refused = createOutput(files, policy, outcomes, output); !refused.succeeded()) return refused;
    // In the window's order the carrier's header is read once the output is made.
    if (measureFirst) {
        const Outcome header = readCarrierHeader(inputs, request.requireBitmap, outcomes);
        if (!header.succeeded()) return header;
    }
    // The carrier measured large enough: one that holds less has changed since.
    if (inputs.headerRead != CarrierHeaderSize) return outcomes.carrierUnreadable();

    Progress progress(onProgress, inputs.carrierSize);
    if (!progress.start()) return outcomes.cancelled();
    if (inputs.encrypting) {
        const OutcomeKind started = inputs.encrypting->start([&progress] { return progress.stillWanted(); });
        if (started == OutcomeKind::Cancelled) return outcomes.cancelled();
        if (started != OutcomeKind::Done) return Outcome::of(started, request.messageName);
    }
    const Outcome laid = layCarrierAndMessage(inputs, *output, outcomes, progress);
    if (!laid.succeeded()) {
        if (inputs.encrypting && inputs.encrypting->cipherFailed())
            return Outcome::of(OutcomeKind::CipherFailed, request.messageName);
        return laid;
    }

    const std::int64_t payloadEnd = CarrierHeaderSize + kCarrierBytesPerMessageByte * inputs.messageSize;
    const Outcome tail =
        copyRest(*inputs.carrier, *output, payloadEnd, inputs.carrierSize - payloadEnd, outcomes, progress);
    if (!tail.succeeded()) return tail;
    // Its length tells whether it grew or shrank; its change time also tells
    // of bytes written over in place, which would leave the output partly
    // the carrier as it was and partly as it is now.
    if (inputs.carrier->stamp() != inputs.carrierStamp) return outcomes.carrierChanged();
    return commit(*output, outcomes, OutcomeKind::Done);
}

Outcome recoverInto(InputFile& carrier, OutputFile& output, const RecoverRequest& request, const RunOutcomes& outcomes,
                    const ProgressCallback& onProgress) {
    std::vector<std::uint8_t> header(static_cast<std::size_t>(CarrierHeaderSize));
    const std::int64_t headerRead =
        detail::readHeaderBytes(carrier, header.data(), static_cast<std::size_t>(kHiddenLengthEnd));
    const std::int64_t carrierSize = carrier.length();
    if (carrierSize < 0) return outcomes.carrierUnreadable();
    if (Outcome refused = checkCarrierHeader(headerRead, carrierSize, header.data(), request.requireBitmap, outcomes);
        !refused.succeeded())
        return refused;
    const std::int32_t hiddenLength = readField(&header[kHiddenLengthOffset]);
    if (hiddenLength == 0) {
        if (request.requireMessage) return Outcome::of(OutcomeKind::NoMessage, request.carrierName);
        return commit(output, outcomes, OutcomeKind::NothingHidden);
    }
    // A foreign file can claim any length; only what the carrier can hold is real.
    if (!hiddenLengthPlausible(hiddenLength, carrierSize)) {
        return Outcome::damaged(request.carrierName, hiddenLength, carrierCapacity(carrierSize));
    }

    const std::int64_t messageSize = hiddenLength;
    Progress progress(onProgress, CarrierHeaderSize + kCarrierBytesPerMessageByte * messageSize);
    if (!progress.start()) return outcomes.cancelled();
    if (!readExactly(carrier, header.data() + kHiddenLengthEnd, header.size() - kHiddenLengthEnd))
        return outcomes.carrierUnreadable();
    if (!progress.advance(CarrierHeaderSize)) return outcomes.cancelled();

    const Outcome gathered = gatherAndWrite(carrier, output, messageSize, outcomes, progress);
    if (!gathered.succeeded()) return gathered;
    return commit(output, outcomes, OutcomeKind::Done);
}

}  // namespace

Outcome hideFile(FileSystem& files, const HideRequest& request, const ProgressCallback& onProgress) {
    RunOutcomes outcomes{request.carrierName, request.messageName, request.saveName};
    HideInputs inputs;
    std::unique_ptr<OutputFile> output;
    return hideInto(files, request, onProgress, outcomes, inputs, output);
}

Outcome recoverFile(FileSystem& files, const RecoverRequest& request, const ProgressCallback& onProgress) {
    RunOutcomes outcomes{request.carrierName, {}, request.saveName};
    std::unique_ptr<InputFile> carrier;
    if (Outcome refused = openInput(files, request.carrierName, carrier); !refused.succeeded()) return refused;
    outcomes.carrierFile = carrier.get();
    std::unique_ptr<OutputFile> output;
    // A decrypted output is a secret: for its owner alone. No more can be
    // recovered than the carrier can hold (nothing, when its length cannot
    // be told: the run then fails on reading it).
    const OutputPolicy policy{request.replace,
                              request.flush,
                              {carrier.get()},
                              request.decryptWith != nullptr,
                              carrierCapacity(carrier->length())};
    if (Outcome refused = createOutput(files, policy, outcomes, output); !refused.succeeded()) return refused;
    if (!request.decryptWith) return recoverInto(*carrier, *output, request, outcomes, onProgress);
    detail::RememberedProgress remembered(onProgress);
    const ProgressCallback reporting = remembered.callback();
    detail::DecryptingOutput decrypting(std::move(output), *request.decryptWith, remembered.stillWantedCheck());
    outcomes.outputFile = &decrypting;
    return decrypting.explained(recoverInto(*carrier, decrypting, request, outcomes, reporting), request.carrierName);
}

}  // namespace velmic
