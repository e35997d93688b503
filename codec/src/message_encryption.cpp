/*
 * Encrypts or decrypts one whole file into another, block by block. Both directions open the
 * input, create the output and then run the same copy loop. The cipher sits in a wrapper at one
 * end of that loop: around the input when encrypting, around the output when decrypting. The
 * output is committed after the loop, once the byte count has matched, so a failed or cancelled
 * run returns before the commit.
 */
#include "codec/message_encryption.h"

#include <memory>
#include <vector>

#include "decrypting_output.h"
#include "encrypting_input.h"
#include "remembered_progress.h"

namespace velmic {
namespace {

constexpr std::size_t kBlockSize = 256 * 1024;

struct OpenedFiles {
    std::unique_ptr<InputFile> input;
    std::unique_ptr<OutputFile> output;
    // Kept apart from the input because encryptFile moves the input into its wrapper and still
    // needs the original size afterwards.
    std::int64_t inputSize = -1;
};

// A decrypted output is a secret: for its owner alone.
Outcome openFiles(FileSystem& files, const CipherFileRequest& request, bool decrypted, OpenedFiles& opened) {
    OpenedInput input = files.openInput(request.inputName);
    if (!input.file) return Outcome::of(OutcomeKind::CantOpen, request.inputName, input.cause);
    opened.input = std::move(input.file);
    opened.inputSize = opened.input->length();
    // Measured before the output is created, so an input whose length cannot be told leaves no
    // output begun.
    if (opened.inputSize < 0) return Outcome::of(OutcomeKind::CantRead, request.inputName, opened.input->lastError());
    CreatedOutput created =
        files.createOutput(request.saveName, {request.replace, request.flush, {opened.input.get()}, decrypted});
    // These two statuses are tested before the missing file, since each has a more exact outcome
    // than the general CantCreate.
    if (created.status == OutputStatus::NameTaken) return Outcome::of(OutcomeKind::OutputExists, request.saveName);
    if (created.status == OutputStatus::NameChanged) return Outcome::of(OutcomeKind::OutputChanged, request.saveName);
    if (!created.file) return Outcome::of(OutcomeKind::CantCreate, request.saveName, created.cause);
    opened.output = std::move(created.file);
    return Outcome::done();
}

// Copies input, which must hold exactly expected bytes, to output and puts
// the output in place; progress counts the bytes of the original input.
Outcome copyAndCommit(InputFile& input, std::int64_t expected, OutputFile& output, const CipherFileRequest& request,
                      std::int64_t progressTotal, const ProgressCallback& progress) {
    // Calls progress without testing for an empty callback; both callers pass the one made by
    // RememberedProgress.
    const auto report = [&](std::int64_t done) { return progress(done, progressTotal); };
    if (!report(0)) return Outcome::of(OutcomeKind::Cancelled, request.saveName);
    std::vector<std::uint8_t> block(kBlockSize);
    std::int64_t copied = 0;
    // With <= the loop reads once more after the expected bytes, which shows whether the input
    // goes on. With 10 expected, a read of 10 is followed by one that returns 0 and ends the loop;
    // had it returned 3, copied would be 13 and the check below would refuse the run. An expected
    // size of 0 is also tested by one read.
    while (copied <= expected) {
        const std::int64_t got = input.read(block.data(), block.size());
        if (got < 0) return Outcome::of(OutcomeKind::CantRead, request.inputName, input.lastError());
        if (got == 0) break;
        if (!output.write(block.data(), static_cast<std::size_t>(got)))
            return Outcome::of(OutcomeKind::CantWrite, request.saveName, output.lastError());
        copied += got;
        // When encrypting, copied counts container bytes, which can outnumber the original's, so
        // the report is capped at the total.
        if (!report(std::min(copied, progressTotal))) return Outcome::of(OutcomeKind::Cancelled, request.saveName);
    }
    // An input that changed size while read is never passed off as whole.
    if (copied != expected) return Outcome::of(OutcomeKind::CantRead, request.inputName);
    const OutputStatus placed = output.commit();
    if (placed == OutputStatus::NameTaken) return Outcome::of(OutcomeKind::OutputExists, request.saveName);
    if (placed == OutputStatus::NameChanged) return Outcome::of(OutcomeKind::OutputChanged, request.saveName);
    if (placed != OutputStatus::Ready) return Outcome::of(OutcomeKind::CantWrite, request.saveName, output.lastError());
    return Outcome::done();
}

}  // namespace

Outcome encryptFile(FileSystem& files, const CipherFileRequest& request, const Encryption& encryption,
                    const ProgressCallback& progress) {
    OpenedFiles opened;
    if (Outcome refused = openFiles(files, request, false, opened); !refused.succeeded()) return refused;
    detail::EncryptingInput encrypting(std::move(opened.input), encryption);
    detail::RememberedProgress remembered(progress);
    const ProgressCallback reporting = remembered.callback();
    // Reported before the cipher starts, so that a cancel is heard ahead of that step and the
    // check handed to start() has a report behind it.
    if (!reporting(0, opened.inputSize)) return Outcome::of(OutcomeKind::Cancelled, request.saveName);
    const OutcomeKind started = encrypting.start(remembered.stillWantedCheck());
    if (started == OutcomeKind::Cancelled) return Outcome::of(started, request.saveName);
    if (started != OutcomeKind::Done) return Outcome::of(started, request.inputName);
    const Outcome copied = copyAndCommit(encrypting, encryptedSize(opened.inputSize), *opened.output, request,
                                         opened.inputSize, reporting);
    // The copy loop sees a cipher failure as a failed read of the input; asking the wrapper puts
    // the real cause in its place.
    if (!copied.succeeded() && encrypting.cipherFailed())
        return Outcome::of(OutcomeKind::CipherFailed, request.inputName);
    return copied;
}

Outcome decryptFile(FileSystem& files, const CipherFileRequest& request, SecretBytes& passphrase,
                    const ProgressCallback& progress) {
    OpenedFiles opened;
    if (Outcome refused = openFiles(files, request, true, opened); !refused.succeeded()) return refused;
    detail::RememberedProgress remembered(progress);
    const ProgressCallback reporting = remembered.callback();
    // Declared after remembered, whose check it holds, and therefore destroyed before it.
    detail::DecryptingOutput decrypting(std::move(opened.output), passphrase, remembered.stillWantedCheck());
    const Outcome copied =
        copyAndCommit(*opened.input, opened.inputSize, decrypting, request, opened.inputSize, reporting);
    // The loop knows just that a write or the commit failed, so the wrapper turns its outcome into
    // the final one.
    return decrypting.explained(copied, request.inputName);
}

}  // namespace velmic
