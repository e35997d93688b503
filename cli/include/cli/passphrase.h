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
    enum class Status { Answered, NoTerminal, TooLong, Cancelled } status = Status::NoTerminal;
    SecretBytes text{kMaxPassphraseSize};  // the line typed, without its end
};

// Shows prompt on the terminal and reads one line with the echo off.
using AskOnTerminal = std::function<TerminalAnswer(const char* prompt)>;

// The process's controlling terminal.
TerminalAnswer askOnProcessTerminal(const char* prompt);

struct PassphraseResult {
    std::optional<SecretBytes> passphrase;
    std::string refusal;  // the words when there is none
};

// Asked once, or twice when confirm (before encrypting: a typing mistake
// would lock the file away); an empty answer and two that differ are refused.
PassphraseResult passphraseFromTerminal(const AskOnTerminal& ask, bool confirm);

// The first line of the file, without its line end ("\n" or "\r\n").
PassphraseResult passphraseFromFile(FileSystem& files, const std::string& name);

}  // namespace velmic::cli
