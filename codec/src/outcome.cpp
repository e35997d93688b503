/*
 * Turns the outcome of a run into the text shown to the user. One switch picks the sentence by
 * kind and fills in the names and numbers the outcome carries. The claimedLength field changes
 * meaning with the kind: a hidden length, an iteration count or a chunk number. Successful kinds
 * give an empty text, so a caller that must tell them apart has to look at the kind itself.
 */
#include "codec/outcome.h"

#include <iterator>

#include "crypto/container_layout.h"

namespace velmic {
namespace {

std::string signatureText(const ContainerSignature& signature) {
    // Takes the signature by its bounds, not up to a terminator, so its full length goes into the
    // text.
    return std::string(std::begin(signature), std::end(signature));
}

// Where chunk number (from 1) starts in the original file.
std::string chunkStart(std::int64_t number) {
    // Chunk 1 starts at byte 0 and chunk 3 at twice the chunk size; the product is formed in 64
    // bits.
    return std::to_string((number - 1) * static_cast<std::int64_t>(kContainerChunkSize));
}

}  // namespace

std::string outcomeText(const Outcome& outcome) {
    // There is no default case, which lets a compiler warn when a new kind has no text here.
    switch (outcome.kind) {
    case OutcomeKind::Done:
    case OutcomeKind::NothingHidden:
    case OutcomeKind::DoneUnflushed: return {};
    case OutcomeKind::Cancelled: return "Cancelled";
    case OutcomeKind::CantOpen: return "Can't open file " + outcome.file;
    case OutcomeKind::CantCreate: return "Can't create file " + outcome.file;
    case OutcomeKind::OutputExists: return outcome.file + " exists and was left as it is";
    case OutcomeKind::OutputChanged:
        return outcome.file + " was changed by another program while the output was made, and was left as it is";
    case OutcomeKind::CantRead:
    case OutcomeKind::ChangedWhileRead: return "Can't read file " + outcome.file;
    case OutcomeKind::CantWrite: return "Can't write file " + outcome.file;
    // The text spans three lines, and names both files because changing either one could solve the
    // problem.
    case OutcomeKind::TooLarge: return outcome.file + " too large\nor\n" + outcome.otherFile + " too small";
    case OutcomeKind::Damaged:
        return outcome.file + " is damaged: it claims " + std::to_string(outcome.claimedLength) +
               " hidden bytes but can hold at most " + std::to_string(outcome.capacity);
    case OutcomeKind::NoMessage: return outcome.file + " holds no message";
    case OutcomeKind::NotBitmap: return "File " + outcome.file + " is not a BITMAP file!";
    case OutcomeKind::NotEncrypted:
        return outcome.file + " holds no encrypted message: it does not start with " +
               signatureText(kContainerSignature);
    case OutcomeKind::EarlierEncryption:
        return outcome.file + " holds a message in an earlier, unreleased encrypted format (" +
               signatureText(kEarlierContainerSignature) + "), which this version cannot decrypt";
    case OutcomeKind::EncryptionCut:
        return "The encrypted message in " + outcome.file + " is cut short: it is shorter than its " +
               std::to_string(kSmallestContainerSize) + " bytes of header and tag";
    // Here claimedLength holds the iteration count read from the container, not a length.
    case OutcomeKind::IterationsOutOfRange:
        return "The encrypted message in " + outcome.file + " is damaged: its iteration count, " +
               std::to_string(outcome.claimedLength) + ", is outside " + std::to_string(kMinIterations) + " to " +
               std::to_string(kMaxIterations);
    // A wrong passphrase and damaged data fail the same check, so the text has to offer both.
    case OutcomeKind::NotAuthentic:
        return "Wrong passphrase, or the encrypted message in " + outcome.file + " is damaged or cut short";
    // The wording relies on an earlier chunk having passed its check, which is what proves the
    // passphrase right.
    case OutcomeKind::ChunkNotAuthentic:
        return "The encrypted message in " + outcome.file + " is damaged or cut short at chunk " +
               std::to_string(outcome.claimedLength) + " (from byte " + chunkStart(outcome.claimedLength) +
               " of the original file); the chunks before it are intact, so the passphrase is right";
    // claimedLength is the last chunk present, so the start of the next one is where the data
    // stops: after chunk 2 that is chunkStart(3), twice the chunk size.
    case OutcomeKind::EncryptionEndsEarly:
        return "The encrypted message in " + outcome.file + " is cut short: it ends after chunk " +
               std::to_string(outcome.claimedLength) + " (byte " + chunkStart(outcome.claimedLength + 1) +
               " of the original file), which is not its last";
    case OutcomeKind::TrailingBytes:
        return "The encrypted message in " + outcome.file + " is damaged: bytes follow its final chunk";
    case OutcomeKind::EmptyFinalChunk:
        return "The encrypted message in " + outcome.file +
               " is damaged: its final chunk is empty, which only an empty file's may be";
    case OutcomeKind::CipherFailed: return "The system's cryptography failed while working on " + outcome.file;
    case OutcomeKind::CryptographyWrong: return "The system's cryptography gives wrong results; nothing was written";
    }
    // Reached just for a value that is none of the kinds listed above.
    return {};
}

// Tests for zero alone: a negative length, or one too large for the carrier, also counts as
// "cryptic". Whether the length is plausible is decided elsewhere, during recovery.
std::string carrierStateName(std::int32_t hiddenLength) { return hiddenLength == 0 ? "clean" : "cryptic"; }

}  // namespace velmic
