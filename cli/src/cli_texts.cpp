/*
 * Turns outcomes, carrier reports and file names into the sentences the tool prints, by filling
 * numbered templates. A failure bound for the terminal goes through failureText, which escapes its
 * names, and then failureWords, which picks the sentence and adds the cause where the kind has
 * one. The JSON report calls failureWords directly and so keeps the names raw. bitmapReportLines
 * assembles the readable report of one bitmap from the small line helpers. The functions share no
 * state.
 */
#include "cli/cli_texts.h"

#include <new>

#include "codec/carrier_assessment.h"
#include "codec/outcome.h"
#include "crypto/container_layout.h"

namespace velmic::cli {

// Control bytes become visible escapes, so a newline in a name cannot split a message. Byte 0x1b,
// for example, gives \x1b: its high half 1 and low half b index kDigits. Bytes from 0x80 up pass
// unchanged, which keeps UTF-8 names readable. A backslash is not escaped, so a second pass
// changes nothing, but the name cannot be rebuilt from the result.
std::string shownName(const std::string& name) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(name.size());
    for (const char ch : name) {
        // Plain char may be signed; uncast, a byte such as 0xc3 would compare as negative and
        // index kDigits below its start.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += ch;
        } else if (ch == '\n') {
            shown += "\\n";
        } else if (ch == '\t') {
            shown += "\\t";
        } else if (ch == '\r') {
            shown += "\\r";
        } else {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0xf];
        }
    }
    return shown;
}

// Repeats the prefix after each newline inside words and adds the final newline itself, so words
// should come without one.
std::string errorLine(const std::string& words) {
    std::string lines = texts::kErrorPrefix;
    for (const char ch : words) {
        lines += ch;
        if (ch == '\n') lines += texts::kErrorPrefix;
    }
    return lines + '\n';
}

std::string outputExistsText(const std::string& outputName) {
    return fillIn(texts::kOutputExists, {shownName(outputName)});
}

std::string emptyMessageWarning(const std::string& message, const std::string& output) {
    return fillIn(texts::kEmptyMessageWarning, {shownName(message), shownName(output)});
}

namespace {

// A read that failed without an error from the system found fewer or more
// bytes than the file measured.
std::string causeText(const Outcome& outcome) {
    // Tested before the system error, so a file that changed is reported as such even when a cause
    // is set.
    if (outcome.kind == OutcomeKind::ChangedWhileRead) return texts::kChangedWhileRead;
    if (outcome.cause) return systemErrorText(outcome.cause);
    return outcome.kind == OutcomeKind::CantRead ? texts::kSizeNotHeld : std::string();
}

// For other kinds failureWords ignores the cause, even if the outcome carries one.
bool hasCause(OutcomeKind kind) {
    return kind == OutcomeKind::CantOpen || kind == OutcomeKind::CantCreate || kind == OutcomeKind::CantRead ||
           kind == OutcomeKind::ChangedWhileRead || kind == OutcomeKind::CantWrite;
}

}  // namespace

// Works on a copy because the caller's outcome must keep the real names; the escaped ones are for
// display.
std::string failureText(const Outcome& named, bool encrypted) {
    Outcome outcome = named;
    outcome.file = shownName(named.file);
    outcome.otherFile = shownName(named.otherFile);
    return failureWords(outcome, encrypted);
}

// Expects names already in the form they are to be shown in. Two kinds get the tool's own
// sentences here; the rest are worded by outcomeText.
std::string failureWords(const Outcome& outcome, bool encrypted) {
    switch (outcome.kind) {
    case OutcomeKind::OutputExists: return fillIn(texts::kOutputExists, {outcome.file});
    case OutcomeKind::TooLarge:
        // With encryption the claimed length is the container's, so plainSizeOf works back to the
        // message's own size and the sentence gives both.
        if (encrypted) {
            return fillIn(texts::kEncryptedMessageTooLarge,
                          {outcome.file, std::to_string(plainSizeOf(outcome.claimedLength)),
                           std::to_string(outcome.claimedLength), std::to_string(kContainerHeaderSize),
                           std::to_string(kContainerTagSize), std::to_string(kContainerChunkSize / 1024),
                           outcome.otherFile, std::to_string(outcome.capacity)});
        }
        return fillIn(texts::kMessageTooLarge, {outcome.file, std::to_string(outcome.claimedLength), outcome.otherFile,
                                                std::to_string(outcome.capacity)});
    default: break;
    }
    const std::string cause = hasCause(outcome.kind) ? causeText(outcome) : std::string();
    // An empty cause means there is nothing to add, which spares the reader a sentence with a
    // blank end.
    if (cause.empty()) return outcomeText(outcome);
    return fillIn(texts::kFailureCause, {outcomeText(outcome), cause});
}

std::string unflushedText(const Outcome& outcome) {
    return fillIn(texts::kOutputUnflushed, {shownName(outcome.file), systemErrorText(outcome.cause)});
}

std::string stoppedText(const char* stoppedText, const std::exception& error) {
    // The library's own words for these are type names, not reasons.
    std::string reason = error.what();
    // The cast also catches classes derived from bad_alloc, such as bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) reason = texts::kOutOfMemory;
    if (reason.empty()) reason = texts::kUnexpectedError;
    return fillIn(stoppedText, {reason});
}

namespace {

// Words for people; the JSON report has its own in compressionKey, so rewording these leaves
// scripts unaffected.
const char* compressionWords(BitmapCompression compression) {
    switch (compression) {
    case BitmapCompression::None: return texts::kUncompressed;
    case BitmapCompression::Rle4: return texts::kRle4;
    case BitmapCompression::Rle8: return texts::kRle8;
    case BitmapCompression::Bitfields:
    case BitmapCompression::AlphaBitfields: return texts::kBitfields;
    case BitmapCompression::Jpeg: return texts::kJpeg;
    case BitmapCompression::Png: return texts::kPng;
    case BitmapCompression::Other: break;
    }
    return texts::kOtherCompression;
}

std::string summaryLine(const std::string& file, const CarrierReport& report) {
    // Plausibility is consulted just for cryptic carriers. The templates share one numbering, so
    // the same seven values serve whichever is chosen; the clean one has no place for the hidden
    // length.
    const char* text = texts::kCleanSummary;
    if (report.cryptic()) text = report.plausible ? texts::kCrypticSummary : texts::kImplausibleSummary;
    return fillIn(text, {shownName(file), report.state(), std::to_string(report.probe.Width),
                         std::to_string(report.probe.Height), std::to_string(report.size),
                         std::to_string(report.capacity), std::to_string(report.probe.HiddenLength)});
}

std::string visibleChangeLine(const CarrierAssessment& assessment) {
    if (!assessment.visibleChange()) return texts::kNoVisibleChangeLine;
    // Unreadable headers leave the change a possibility rather than a certainty, hence the second
    // wording.
    return fillIn(assessment.headersReadable ? texts::kVisibleChangeLine : texts::kMaybeVisibleChangeLine,
                  {visibleChangeText(assessment)});
}

std::string hiddenTypeLine(const FileType& type) {
    // An empty description marks an unrecognised type. The extension is tested next, before the
    // last line dereferences it.
    if (type.description.empty()) return texts::kHiddenTypeUnknownLine;
    if (!type.extension) return fillIn(texts::kHiddenTypeWithoutExtensionLine, {type.description, type.mimeType});
    return fillIn(texts::kHiddenTypeLine, {type.description, type.mimeType, *type.extension});
}

}  // namespace

// hiddenType is null when there are no message bytes to judge, as runProbe passes it for clean or
// implausible carriers; the type line is then left out.
std::vector<std::string> bitmapReportLines(const std::string& file, const CarrierReport& report,
                                           const FileType* hiddenType) {
    std::vector<std::string> lines{summaryLine(file, report)};
    const CarrierAssessment& assessment = report.assessment;
    if (assessment.headersReadable) {
        lines.push_back(fillIn(texts::kPictureLine,
                               {std::to_string(assessment.bitsPerPixel), compressionWords(assessment.compression),
                                std::to_string(assessment.pixelOffset)}));
    }
    lines.push_back(visibleChangeLine(assessment));
    if (hiddenType) lines.push_back(hiddenTypeLine(*hiddenType));
    const std::vector<std::uint8_t>& start = report.messageStart;
    // Depends on the message's first bytes alone, not on hiddenType. The current signature is
    // tried before the earlier one, so at most one encryption line is added.
    if (hasContainerSignature(start.data(), start.size())) {
        const auto iterations = encryptedIterations(start);
        // No count despite a signature means the sample ended before the iterations field, so the
        // line says the container is cut.
        lines.push_back(iterations ? fillIn(texts::kEncryptedLine, {std::to_string(*iterations)})
                                   : std::string(texts::kEncryptedCutLine));
    } else if (startsWithSignature(start.data(), start.size(), kEarlierContainerSignature)) {
        lines.push_back(texts::kEarlierEncryptedLine);
    }
    return lines;
}

// Empty both for a message that is no container and for one too short to hold the count; a caller
// that must tell them apart tests the signature itself, as bitmapReportLines does.
std::optional<std::uint32_t> encryptedIterations(const std::vector<std::uint8_t>& messageStart) {
    if (!hasContainerSignature(messageStart.data(), messageStart.size())) return std::nullopt;
    // containerIterations gets a bare pointer and no size, so the four bytes it needs must be
    // proven present here.
    if (messageStart.size() < kContainerIterationsOffset + 4) return std::nullopt;
    return containerIterations(messageStart.data());
}

// An empty string means there is nothing to warn about.
std::string visibleChangeWarning(const std::string& carrier, const CarrierAssessment& assessment) {
    if (!assessment.visibleChange()) return {};
    return fillIn(assessment.headersReadable ? texts::kVisibleChangeWarning : texts::kMaybeVisibleChangeWarning,
                  {shownName(carrier), visibleChangeText(assessment)});
}

}  // namespace velmic::cli
