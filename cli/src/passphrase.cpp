#include "cli/passphrase.h"

#include <array>

#include "cli/cli_texts.h"
#include "codec/outcome.h"

namespace velmic::cli {
namespace {

PassphraseResult refused(std::string words) { return {std::nullopt, std::move(words)}; }

// The refusal for an answer that is no passphrase; empty when it is one.
std::string answerRefusal(const TerminalAnswer& answer) {
    switch (answer.status) {
    case TerminalAnswer::Status::NoTerminal: return texts::kNoTerminal;
    case TerminalAnswer::Status::TooLong:
        return fillIn(texts::kPassphraseTooLong, {std::to_string(kMaxPassphraseSize)});
    case TerminalAnswer::Status::Cancelled: return outcomeText(Outcome::of(OutcomeKind::Cancelled, {}));
    case TerminalAnswer::Status::Answered: break;
    }
    return answer.text.empty() ? texts::kPassphraseEmpty : std::string{};
}

}  // namespace

PassphraseResult passphraseFromTerminal(const AskOnTerminal& ask, bool confirm) {
    if (!ask) return refused(texts::kNoTerminal);
    TerminalAnswer first = ask(texts::kPassphrasePrompt);
    if (std::string refusal = answerRefusal(first); !refusal.empty()) return refused(refusal);
    if (confirm) {
        const TerminalAnswer again = ask(texts::kPassphraseAgainPrompt);
        if (std::string refusal = answerRefusal(again); !refusal.empty()) return refused(refusal);
        if (!(again.text == first.text)) return refused(texts::kPassphrasesDiffer);
    }
    return {std::move(first.text), {}};
}

PassphraseResult passphraseFromFile(FileSystem& files, const std::string& name) {
    const std::unique_ptr<InputFile> file = files.openForReading(name);
    if (!file) return refused(outcomeText(Outcome::of(OutcomeKind::CantOpen, name)));
    SecretBytes line(kMaxPassphraseSize + 1);
    std::array<std::uint8_t, 256> piece{};
    bool lineEnded = false;
    while (!lineEnded) {
        const std::int64_t got = file->read(piece.data(), piece.size());
        if (got < 0) {
            wipeMemory(piece.data(), piece.size());
            return refused(outcomeText(Outcome::of(OutcomeKind::CantRead, name)));
        }
        if (got == 0) break;
        for (std::int64_t i = 0; i < got && !lineEnded; ++i) {
            lineEnded = piece[static_cast<std::size_t>(i)] == '\n';
            if (!lineEnded && !line.append(piece[static_cast<std::size_t>(i)])) break;
        }
        if (line.size() > kMaxPassphraseSize) break;
    }
    wipeMemory(piece.data(), piece.size());
    if (line.size() > 0 && line.data()[line.size() - 1] == '\r') line.truncate(line.size() - 1);
    if (line.size() > kMaxPassphraseSize)
        return refused(fillIn(texts::kPassphraseLineTooLong, {name, std::to_string(kMaxPassphraseSize)}));
    if (line.empty()) return refused(fillIn(texts::kPassphraseLineEmpty, {name}));
    return {std::move(line), {}};
}

}  // namespace velmic::cli
