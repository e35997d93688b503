#include "velmic/outcome.h"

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
    }
    return {};
}

std::string carrierStateName(std::int32_t hiddenLength) { return hiddenLength == 0 ? "clean" : "cryptic"; }

}  // namespace velmic
