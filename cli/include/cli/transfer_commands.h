// "hide" and "reveal": the codec's two operations with the tool's guard
// against overwriting, its progress bar and its exit codes.
#pragma once

#include <functional>
#include <iosfwd>

#include "codec/engine.h"
#include "codec/message_encryption.h"
#include "files/file_io.h"

namespace velmic::cli {

struct TransferSettings {
    bool force = false;         // an existing output may be replaced
    bool sync = false;          // the output and its folder reach the disk before success is reported
    bool showProgress = false;  // draw a progress bar on the error stream
    // Warn on the error stream, before hiding begins, when hiding will
    // visibly change the carrier's picture.
    bool warn = true;
    std::function<bool()> cancelRequested;
};

// Both return kExitSuccess, or kExitFailure with the reason written to err,
// or kExitUnflushed when the output is in place but its folder could not be
// flushed, with those words on err.
// A carrier that is no bitmap is refused by both. Hiding names the first
// real problem: an input that cannot be opened, a carrier that is no
// bitmap, then a carrier too small.
int runHide(FileSystem& files, HideRequest request, const TransferSettings& settings, std::ostream& err);
// A clean carrier is refused rather than answered with an empty output.
int runReveal(FileSystem& files, RecoverRequest request, const TransferSettings& settings, std::ostream& err);
// A file to its encrypted container and back, without a carrier.
int runEncrypt(FileSystem& files, CipherFileRequest request, const Encryption& encryption,
               const TransferSettings& settings, std::ostream& err);
int runDecrypt(FileSystem& files, CipherFileRequest request, SecretBytes& passphrase, const TransferSettings& settings,
               std::ostream& err);

}  // namespace velmic::cli
