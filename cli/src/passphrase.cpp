/*
 * Obtains a passphrase from the terminal or from a file's first line and checks it before anyone
 * uses it. Both routes end in a PassphraseResult that holds either the passphrase, perhaps with a
 * warning, or the words of a refusal. They share isUtf8 and the size limit, and the text stays in
 * SecretBytes while the plain buffers it passes through are wiped. passphraseFromUtf16 serves
 * input that arrives as UTF-16 and reports in the same status values that answerRefusal words.
 */
#include "cli/passphrase.h"

#include <algorithm>
#include <array>

#include "cli/cli_texts.h"
#include "codec/outcome.h"

namespace velmic::cli {
namespace {

// Who may read a file is told by its mode on POSIX; Windows' access lists
// say more than the three classes can, and the tool does not judge them.
#if defined(_WIN32)
constexpr bool kReadersTold = false;
#else
// False switches off the warning in passphraseFromFile, whatever readers() returns.
constexpr bool kReadersTold = true;
#endif

constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// Fills the result in its order of passphrase, refusal, warning; a refusal leaves the other two
// empty.
PassphraseResult refused(std::string words) { return {std::nullopt, std::move(words), {}}; }

// The refusal for an answer that is no passphrase; empty when it is one.
std::string answerRefusal(const TerminalAnswer& answer) {
    switch (answer.status) {
    case TerminalAnswer::Status::NoTerminal: return texts::kNoTerminal;
    case TerminalAnswer::Status::TooLong:
        return fillIn(texts::kPassphraseTooLong, {std::to_string(kMaxPassphraseSize)});
    case TerminalAnswer::Status::NotText: return texts::kPassphraseNotText;
    // Borrows the codec's wording, so cancelling at the prompt reads like cancelling an operation.
    case TerminalAnswer::Status::Cancelled: return outcomeText(Outcome::of(OutcomeKind::Cancelled, {}));
    case TerminalAnswer::Status::Answered: break;
    }
    if (answer.text.empty()) return texts::kPassphraseEmpty;
    // A terminal sends what its encoding makes of the keys.
    return isUtf8(answer.text.data(), answer.text.size()) ? std::string{} : texts::kPassphraseNotText;
}

// The passphrase file's first line, without its end and its byte-order
// mark; its size passes the most a passphrase may have when it is too long.
// False on a read error.
bool readFirstLine(InputFile& file, SecretBytes& line) {
    std::array<std::uint8_t, 256> piece{};
    bool lineEnded = false;
    bool failed = false;
    while (!lineEnded && line.size() <= kMaxPassphraseSize) {
        const std::int64_t got = file.read(piece.data(), piece.size());
        // Zero is the end of the file and no failure: a last line without a newline still counts.
        // A negative count is a read error.
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        for (std::int64_t i = 0; i < got && !lineEnded; ++i) {
            lineEnded = piece[static_cast<std::size_t>(i)] == '\n';
            // The newline itself is not stored. A failed append means the buffer is full, and the
            // rest of the piece is of no use.
            if (!lineEnded && !line.append(piece[static_cast<std::size_t>(i)])) break;
        }
    }
    // The piece may hold the passphrase and whatever follows it. Read errors leave the loop by
    // break rather than return so that they pass here too.
    wipeMemory(piece.data(), piece.size());
    // Takes off one carriage return, so a file ending its line with "\r\n" yields the same
    // passphrase as one ending it with "\n".
    if (line.size() > 0 && line.data()[line.size() - 1] == '\r') line.truncate(line.size() - 1);
    return !failed;
}

// The line without a byte-order mark before it, which editors on Windows
// write and nobody means as part of a passphrase.
void dropByteOrderMark(SecretBytes& line) {
    const std::size_t mark = sizeof kByteOrderMark;
    if (line.size() < mark || !std::equal(kByteOrderMark, kByteOrderMark + mark, line.data())) return;
    // The same capacity as before guarantees that the shorter remainder fits, so the appends need
    // no check.
    SecretBytes rest(line.capacity());
    for (std::size_t i = mark; i < line.size(); ++i) rest.append(line.data()[i]);
    line = std::move(rest);
}

}  // namespace

// Strict decoding: each sequence is rebuilt into its code point and judged by value. E2 82 AC
// gives 2, then 0x82, then 0x20AC, which is at least 0x800 and passes. Empty input counts as
// valid, so callers test for emptiness themselves.
bool isUtf8(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t lead = bytes[i];
        std::size_t length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 could encode just values below 0x80, which belong in one byte, and leads above
        // F4 would pass 0x10FFFF; both fall to the refusal below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Must precede the loop, which reads up to length bytes from i. The subtraction cannot
        // wrap because i is below size.
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        // Refuses a value written longer than needed (E0 80 80 decodes to 0, below 0x800), one
        // beyond Unicode's end, and surrogates such as ED A0 80, which decodes to 0xD800.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Appends to text without clearing it. On a status other than Answered, text may hold the part
// converted so far and must not be used.
TerminalAnswer::Status passphraseFromUtf16(const char16_t* units, std::size_t count, SecretBytes& text) {
    for (std::size_t i = 0; i < count; ++i) {
        char32_t code = units[i];
        const bool high = code >= 0xD800 && code < 0xDC00;
        const bool low = code >= 0xDC00 && code < 0xE000;
        // A valid pair consumes its low half below, so one met here stands alone.
        if (low) return TerminalAnswer::Status::NotText;
        if (high) {
            // At the end of the input 0 stands in for the next unit and fails the range test,
            // refusing a high half with no partner.
            const char32_t next = i + 1 < count ? units[i + 1] : 0;
            if (next < 0xDC00 || next >= 0xE000) return TerminalAnswer::Status::NotText;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as F0 9F 98
            // 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        std::array<std::uint8_t, 4> bytes{};
        std::size_t size = 0;
        if (code < 0x80) {
            bytes[size++] = static_cast<std::uint8_t>(code);
        } else if (code < 0x800) {
            bytes[size++] = static_cast<std::uint8_t>(0xC0 | (code >> 6));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes[size++] = static_cast<std::uint8_t>(0xE0 | (code >> 12));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
        } else {
            bytes[size++] = static_cast<std::uint8_t>(0xF0 | (code >> 18));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 12) & 0x3F));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | ((code >> 6) & 0x3F));
            bytes[size++] = static_cast<std::uint8_t>(0x80 | (code & 0x3F));
        }
        for (std::size_t k = 0; k < size; ++k) {
            if (!text.append(bytes[k])) {
                // This early return skips the wipe after the loop, so it needs its own.
                wipeMemory(bytes.data(), bytes.size());
                return TerminalAnswer::Status::TooLong;
            }
        }
        wipeMemory(bytes.data(), bytes.size());
    }
    return TerminalAnswer::Status::Answered;
}

PassphraseResult passphraseFromTerminal(const AskOnTerminal& ask, bool confirm) {
    if (!ask) return refused(texts::kNoTerminal);
    TerminalAnswer first = ask(texts::kPassphrasePrompt);
    // Refused before the second prompt, so nobody repeats an answer that is already unusable.
    if (std::string refusal = answerRefusal(first); !refusal.empty()) return refused(refusal);
    if (confirm) {
        const TerminalAnswer again = ask(texts::kPassphraseAgainPrompt);
        if (std::string refusal = answerRefusal(again); !refusal.empty()) return refused(refusal);
        if (!(again.text == first.text)) return refused(texts::kPassphrasesDiffer);
    }
    return {std::move(first.text), {}, {}};
}

PassphraseResult passphraseFromFile(FileSystem& files, const std::string& name) {
    OpenedInput opened = files.openInput(name);
    if (!opened.file) return refused(failureText(Outcome::of(OutcomeKind::CantOpen, name, opened.cause)));
    const std::unique_ptr<InputFile> file = std::move(opened.file);
    // Room for the mark, which does not count towards the limit, and for a carriage return after a
    // passphrase of the greatest size.
    SecretBytes line(kMaxPassphraseSize + sizeof kByteOrderMark + 1);
    if (!readFirstLine(*file, line))
        return refused(failureText(Outcome::of(OutcomeKind::CantRead, name, file->lastError())));
    // Before the checks, so that the mark is not counted as length and a line holding nothing else
    // is found empty.
    dropByteOrderMark(line);
    const std::string shown = shownName(name);
    if (line.size() > kMaxPassphraseSize)
        return refused(fillIn(texts::kPassphraseLineTooLong, {shown, std::to_string(kMaxPassphraseSize)}));
    if (line.empty()) return refused(fillIn(texts::kPassphraseLineEmpty, {shown}));
    // Needs its own test because a zero byte is valid UTF-8 and isUtf8 would let it through.
    if (std::find(line.data(), line.data() + line.size(), 0) != line.data() + line.size())
        return refused(fillIn(texts::kPassphraseLineHasNul, {shown}));
    if (!isUtf8(line.data(), line.size())) return refused(fillIn(texts::kPassphraseLineNotText, {shown}));
    // Asked of the open file rather than by name, so the answer concerns the file that was read.
    // Wide access brings a warning, not a refusal.
    const Readers readers = file->readers();
    std::string warning;
    if (kReadersTold && (readers.group || readers.others)) warning = fillIn(texts::kPassphraseFileReadable, {shown});
    return {std::move(line), {}, std::move(warning)};
}

}  // namespace velmic::cli
