// Where the tool gets a passphrase: asked on the terminal with the echo off,
// or the first line of a file for scripts. Never an argument or a variable
// of the environment, which other users and the shell's history can read.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "crypto/secret_bytes.h"
#include "files/file_io.h"

namespace velmic::cli {

// Longer passphrases are refused rather than cut.
constexpr std::size_t kMaxPassphraseSize = 1024;

struct TerminalAnswer {
    // NotText: a line that is no Unicode text (bytes that are not UTF-8, a
    // lone UTF-16 surrogate from a console), which could not be typed the
    // same on another system.
    enum class Status { Answered, NoTerminal, TooLong, NotText, Cancelled } status = Status::NoTerminal;
    SecretBytes text{kMaxPassphraseSize};  // the line typed, without its end
};

// Shows prompt on the terminal and reads one line with the echo off.
using AskOnTerminal = std::function<TerminalAnswer(const char* prompt)>;

// The process's controlling terminal.
TerminalAnswer askOnProcessTerminal(const char* prompt);

struct PassphraseResult {
    std::optional<SecretBytes> passphrase;
    std::string refusal;  // the words when there is none
    std::string warning;  // words for the error stream even when there is one
};

// Asked once, or twice when confirm (before encrypting: a typing mistake
// would lock the file away); an empty answer and two that differ are refused.
PassphraseResult passphraseFromTerminal(const AskOnTerminal& ask, bool confirm);

// The first line of the file, without its line end ("\n" or "\r\n") or a
// UTF-8 byte-order mark before it; a line that holds a NUL byte or is not
// UTF-8 is refused. The bytes are the passphrase, unnormalised. A file
// others than its owner may read is warned of, as ssh warns of such keys.
PassphraseResult passphraseFromFile(FileSystem& files, const std::string& name);

// A line as a Windows console gives it, UTF-16 units, appended to text as
// UTF-8: Answered, TooLong past text's capacity, or NotText for a surrogate
// that is not half of a pair, which is no character (dropping or replacing
// it would make another passphrase).
TerminalAnswer::Status passphraseFromUtf16(const char16_t* units, std::size_t count, SecretBytes& text);

// Whether bytes are UTF-8 text: no overlong forms, surrogates or code
// points past U+10FFFF.
bool isUtf8(const std::uint8_t* bytes, std::size_t size);

}  // namespace velmic::cli
