#include "codec/outcome.h"

#include "crypto/container_layout.h"

namespace velmic {

std::string outcomeText(const Outcome& outcome) {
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
    case OutcomeKind::CantRead: return "Can't read file " + outcome.file;
    case OutcomeKind::CantWrite: return "Can't write file " + outcome.file;
    case OutcomeKind::TooLarge: return outcome.file + " too large\nor\n" + outcome.otherFile + " too small";
    case OutcomeKind::Damaged:
        return outcome.file + " is damaged: it claims " + std::to_string(outcome.claimedLength) +
               " hidden bytes but can hold at most " + std::to_string(outcome.capacity);
    case OutcomeKind::NoMessage: return outcome.file + " holds no message";
    case OutcomeKind::NotBitmap: return "File " + outcome.file + " is not a BITMAP file!";
    case OutcomeKind::NotEncrypted:
        return outcome.file + " holds no encrypted message: it does not start with VLMCENC1";
    case OutcomeKind::EncryptionCut:
        return "The encrypted message in " + outcome.file + " is cut short: it is shorter than its " +
               std::to_string(kContainerOverhead) + " bytes of header and tag";
    case OutcomeKind::IterationsOutOfRange:
        return "The encrypted message in " + outcome.file + " is damaged: its iteration count, " +
               std::to_string(outcome.claimedLength) + ", is outside " + std::to_string(kMinIterations) + " to " +
               std::to_string(kMaxIterations);
    case OutcomeKind::NotAuthentic:
        return "Wrong passphrase, or the encrypted message in " + outcome.file + " is damaged or cut short";
    case OutcomeKind::CipherFailed: return "The system's cryptography failed while working on " + outcome.file;
    }
    return {};
}

std::string carrierStateName(std::int32_t hiddenLength) { return hiddenLength == 0 ? "clean" : "cryptic"; }

}  // namespace velmic
