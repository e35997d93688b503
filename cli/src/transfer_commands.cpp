#include "cli/transfer_commands.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_texts.h"
#include "cli/exit_codes.h"
#include "cli/progress_bar.h"
#include "codec/carrier_probe.h"
#include "codec/outcome.h"

namespace velmic::cli {
namespace {

using Operation = std::function<Outcome(const ProgressCallback&)>;

struct Ending {
    int exitCode;
    std::string words;  // for the error stream; none on success
};

// How the run ends, and its words. The codec reports what it can foresee as
// an outcome; memory or threads running out reach here as an exception, and
// by then the codec has removed its unfinished output.
Ending attempt(const Operation& operation, const ProgressCallback& progress, const char* stoppedWords, bool encrypted) {
    try {
        const Outcome outcome = operation(progress);
        if (outcome.kind == OutcomeKind::DoneUnflushed) return {kExitUnflushed, unflushedText(outcome)};
        if (outcome.succeeded()) return {kExitSuccess, {}};
        return {kExitFailure, failureText(outcome, encrypted)};
    } catch (const std::exception& error) {
        return {kExitFailure, stoppedText(stoppedWords, error)};
    }
}

// The words an operation is shown with: its progress bar's label and why it stopped.
struct OperationWords {
    const char* label;
    const char* stopped;
};
constexpr OperationWords kHidingWords{texts::kHidingLabel, texts::kHidingStopped};
constexpr OperationWords kRevealingWords{texts::kRevealingLabel, texts::kRevealingStopped};
constexpr OperationWords kEncryptingWords{texts::kEncryptingLabel, texts::kEncryptingStopped};
constexpr OperationWords kDecryptingWords{texts::kDecryptingLabel, texts::kDecryptingStopped};

// warning, when there is one, goes out once the work begins, after every
// check that could refuse it.
int runTransfer(const OperationWords& words, const TransferSettings& settings, std::ostream& err,
                const Operation& operation, const std::string& warning = {}, bool encrypted = false) {
    ProgressBar bar(err, words.label, settings.showProgress);
    bool warned = warning.empty();
    const Ending ending = attempt(
        operation,
        [&](std::int64_t done, std::int64_t total) {
            if (!warned) err << warning << '\n';
            warned = true;
            bar.update(done, total);
            return !(settings.cancelRequested && settings.cancelRequested());
        },
        words.stopped, encrypted);
    bar.finish();
    if (!ending.words.empty()) err << errorLine(ending.words);
    return ending.exitCode;
}

// An existing output is replaced only when the user said so; whether it
// was there at the start or appeared during the run, the file system decides.
Replace replaceFor(const TransferSettings& settings) { return settings.force ? Replace::Allowed : Replace::Never; }
Flush flushFor(const TransferSettings& settings) { return settings.sync ? Flush::Always : Flush::Never; }

}  // namespace

int runHide(FileSystem& files, HideRequest request, const TransferSettings& settings, std::ostream& err) {
    request.requireBitmap = true;
    request.checkOrder = HideCheckOrder::OpenThenMeasure;
    request.replace = replaceFor(settings);
    request.flush = flushFor(settings);
    // A carrier that cannot be probed gets no warning: hiding says what is wrong with it.
    std::string warning;
    if (settings.warn) {
        const CarrierFileProbe probed = probeCarrierFile(files, request.carrierName);
        if (probed.outcome.succeeded()) warning = visibleChangeWarning(request.carrierName, probed.report.assessment);
    }
    // Hidden all the same, as the format says; the user is told what it
    // means. Encrypted, even an empty message fills a container.
    const bool emptyMessage = settings.warn && request.encryption == nullptr && files.measure(request.messageName) == 0;
    const int exitCode = runTransfer(
        kHidingWords, settings, err,
        [&](const ProgressCallback& progress) { return hideFile(files, request, progress); }, warning,
        request.encryption != nullptr);
    if (emptyMessage && exitCode != kExitFailure)
        err << emptyMessageWarning(request.messageName, request.saveName) << '\n';
    return exitCode;
}

int runReveal(FileSystem& files, RecoverRequest request, const TransferSettings& settings, std::ostream& err) {
    request.requireBitmap = true;
    request.requireMessage = true;
    request.replace = replaceFor(settings);
    request.flush = flushFor(settings);
    return runTransfer(kRevealingWords, settings, err,
                       [&](const ProgressCallback& progress) { return recoverFile(files, request, progress); });
}

int runEncrypt(FileSystem& files, CipherFileRequest request, const Encryption& encryption,
               const TransferSettings& settings, std::ostream& err) {
    request.replace = replaceFor(settings);
    request.flush = flushFor(settings);
    return runTransfer(kEncryptingWords, settings, err, [&](const ProgressCallback& progress) {
        return encryptFile(files, request, encryption, progress);
    });
}

int runDecrypt(FileSystem& files, CipherFileRequest request, SecretBytes& passphrase, const TransferSettings& settings,
               std::ostream& err) {
    request.replace = replaceFor(settings);
    request.flush = flushFor(settings);
    return runTransfer(kDecryptingWords, settings, err, [&](const ProgressCallback& progress) {
        return decryptFile(files, request, passphrase, progress);
    });
}

}  // namespace velmic::cli
