// What an operation on a carrier came to, and the words the user is shown
// for it. Every user-visible text of the codec is built here.
#pragma once

#include <cstdint>
#include <string>

#include "files/system_error.h"

namespace velmic {

enum class OutcomeKind {
    Done,  // the output is complete and in place
    // file: the output is complete and in place with its bytes on the disk,
    // but its folder could not be flushed after (cause: why), so a power
    // cut may still lose its name; asked for only by flushing always
    DoneUnflushed,
    NothingHidden,  // recovery from a hidden length of 0: an empty output, nothing to report
    Cancelled,      // the progress callback asked to stop; no output
    CantOpen,       // file: an input that cannot be opened
    CantCreate,     // file: an output that cannot be created
    OutputExists,   // file: an output whose name was taken, at the start or by the end, and may not be replaced
    OutputChanged,  // file: an output whose name led elsewhere by the end than at the start; left as it was
    CantRead,       // file: an input that failed, or held other than its measured size, while read
    // file: an input whose change time moved while it was read, its length
    // kept: written over in place, or its name, links or permissions changed
    ChangedWhileRead,
    CantWrite,  // file: an output that failed while written or put in place
    TooLarge,   // file: the message (claimedLength: its size), otherFile: the carrier (capacity)
    Damaged,    // file: the carrier; claimedLength against capacity
    NoMessage,  // file: a clean carrier asked to reveal
    NotBitmap,  // file: no BMP signature
    // file below: the carrier or file the encrypted message came from
    NotEncrypted,          // the message does not start as an encrypted one
    EarlierEncryption,     // it starts as the unreleased first container, which is not read
    EncryptionCut,         // shorter than an encrypted message's header and one tag
    IterationsOutOfRange,  // claimedLength: the iteration count its header gives
    NotAuthentic,          // the first chunk's tag does not match: a wrong passphrase or changed bytes
    // claimedLength: the number of the chunk, from 1, whose tag does not
    // match, when the chunks before it matched: changed or missing bytes
    ChunkNotAuthentic,
    EncryptionEndsEarly,  // it ends after an intact chunk that is not its last; claimedLength: its number
    TrailingBytes,        // bytes follow its final chunk
    EmptyFinalChunk,      // its final chunk is empty though chunks come before it
    CipherFailed,         // the platform's cryptography refused to work
    // no file: the platform's cryptography fails the known answers it is
    // checked against before it is used
    CryptographyWrong,
};

struct Outcome {
    OutcomeKind kind = OutcomeKind::Done;
    std::string file;
    std::string otherFile;
    std::int64_t claimedLength = 0;
    std::int64_t capacity = 0;
    // Why a file could not be opened, created, read or written, where the
    // system said; the window's texts leave it out, the command line adds it.
    SystemError cause{};

    // The output is in place, even if its folder's flush failed.
    bool succeeded() const {
        return kind == OutcomeKind::Done || kind == OutcomeKind::NothingHidden || kind == OutcomeKind::DoneUnflushed;
    }

    static Outcome done() { return {}; }
    static Outcome of(OutcomeKind kind, std::string file, SystemError cause = {}) {
        return {kind, std::move(file), {}, 0, 0, cause};
    }
    static Outcome tooLarge(std::string messageName, std::string carrierName, std::int64_t messageSize = 0,
                            std::int64_t carrierCapacity = 0) {
        return {OutcomeKind::TooLarge, std::move(messageName), std::move(carrierName), messageSize, carrierCapacity};
    }
    static Outcome damaged(std::string carrierName, std::int64_t claimed, std::int64_t capacity) {
        return {OutcomeKind::Damaged, std::move(carrierName), {}, claimed, capacity};
    }
};

// The text shown to the user; empty for Done and NothingHidden.
std::string outcomeText(const Outcome& outcome);

// What a carrier with this hidden-length field is called: "clean" or "cryptic".
std::string carrierStateName(std::int32_t hiddenLength);

}  // namespace velmic
