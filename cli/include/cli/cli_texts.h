// Every word of the command-line tool that the codec does not provide, as
// whole sentences with numbered placeholders. The codec's own outcomes are
// always worded by velmic::outcomeText.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "codec/carrier_probe.h"
#include "codec/text_template.h"
#include "filetype/file_type.h"

#include "codec/outcome.h"

namespace velmic::cli {

namespace texts {

// The start of every line of the tool's own errors, as GNU tools have it;
// the words after it, the codec's among them, are as they stand.
inline constexpr char kErrorPrefix[] = "velmic-cli: ";
// Usage errors: the argument the tool does not know, as given.
inline constexpr char kUnknownOption[] = "unknown option '%1'";
inline constexpr char kUnknownCommand[] = "unknown command '%1'";
inline constexpr char kUnexpectedArgument[] = "unexpected argument '%1'";
inline constexpr char kNoCommand[] = "no command given: probe, hide, reveal, encrypt or decrypt";
inline constexpr char kTryHelp[] = "Try 'velmic-cli --help' for more information.";

// Help: the footer's paragraphs are wrapped to the terminal's 80 columns;
// the last line gives the home page.
inline constexpr char kToolSummary[] = "Hides any file inside a BMP picture and recovers it byte for byte.";
inline constexpr char kToolFooter[] =
    "hide puts a file into a copy of a picture and reveal takes it out again. With --passphrase they also "
    "encrypt the file before it is hidden and decrypt it once recovered (AES-256-GCM; the presence and "
    "length of a message stay visible). encrypt and decrypt do only that, without a picture, for a file "
    "hidden or recovered through the window, whose own words \"encrypt\" and \"decrypt\" mean hiding and "
    "recovering. Passphrases are asked on the terminal or read from the first line of a file, never "
    "taken from the command line.\n"
    "\n"
    "Exit status: 0 done, 1 refused or failed, 2 wrong usage, 3 --sync could not flush the output's folder.";
inline constexpr char kHomePageLine[] = "Home page: <%1>";
// The version, with the copyright and the licence; %1 is the version, %2
// the copyright line.
inline constexpr char kVersion[] =
    "velmic-cli %1\n"
    "%2\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.";
inline constexpr char kProbeSummary[] = "Tell whether files are carriers, clean or cryptic";
inline constexpr char kJsonHelp[] = "One JSON object per file and line";
inline constexpr char kProbeFilesHelp[] = "Files to examine";
inline constexpr char kHideSummary[] = "Hide MESSAGE in a copy of CARRIER saved as OUTPUT";
inline constexpr char kHideCarrierHelp[] = "A BMP picture";
inline constexpr char kMessageHelp[] = "Any file";
inline constexpr char kHideOutputHelp[] = "The picture to write, - for standard output";
inline constexpr char kRevealSummary[] = "Recover the file hidden in CARRIER as OUTPUT";
inline constexpr char kRevealCarrierHelp[] = "A BMP picture holding a message";
inline constexpr char kRevealOutputHelp[] = "The file to write, - for standard output";
inline constexpr char kOutputByTypeHelp[] =
    "Write to CARRIER's base name with the hidden file's extension, in the current folder";
inline constexpr char kRevealOutputGroup[] = "Output";
inline constexpr char kRevealOutputGroupHelp[] = "Where the recovered file goes";
inline constexpr char kForceHelp[] = "Replace OUTPUT if it exists";
inline constexpr char kSyncHelp[] = "Flush OUTPUT and its folder to the disk before reporting success";
inline constexpr char kQuietHelp[] = "Draw no progress bar";
// A passphrase file others can read is warned of all the same.
inline constexpr char kHideQuietHelp[] = "Draw no progress bar and give no warning about CARRIER or MESSAGE";
inline constexpr char kHidePassphraseHelp[] =
    "Encrypt MESSAGE before hiding it, with a passphrase asked twice on the terminal";
inline constexpr char kRevealPassphraseHelp[] =
    "Decrypt the hidden file, with a passphrase asked on the terminal; a named OUTPUT appears only if it is intact";
inline constexpr char kPassphraseFileHelp[] = "Take the passphrase from the first line of FILE instead";
inline constexpr char kEncryptSummary[] =
    "Encrypt FILE with a passphrase into OUTPUT, a container to hide through the window (not hiding)";
inline constexpr char kDecryptSummary[] =
    "Decrypt FILE, a container recovered through the window, into OUTPUT (not recovering)";
inline constexpr char kEncryptFileHelp[] = "Any file";
inline constexpr char kDecryptFileHelp[] = "An encrypted message (.vlmc)";
inline constexpr char kEncryptOutputHelp[] = "The container to write, - for standard output";
inline constexpr char kDecryptOutputHelp[] =
    "The file to write, only if it is intact; - for standard output, which gets each chunk once it is proved";
inline constexpr char kEncryptPassphraseHelp[] = "Ask the passphrase twice on the terminal (the default)";
inline constexpr char kDecryptPassphraseHelp[] = "Ask the passphrase on the terminal (the default)";

// Passphrases.
inline constexpr char kPassphrasePrompt[] = "Passphrase: ";
inline constexpr char kPassphraseAgainPrompt[] = "Passphrase again: ";
inline constexpr char kNoTerminal[] =
    "There is no terminal to ask the passphrase on; give it with --passphrase-file FILE";
inline constexpr char kPassphraseEmpty[] = "The passphrase is empty";
inline constexpr char kPassphrasesDiffer[] = "The passphrases do not match";
inline constexpr char kPassphraseTooLong[] = "The passphrase is longer than %1 bytes";
inline constexpr char kPassphraseLineEmpty[] = "The first line of %1 is empty: it holds no passphrase";
inline constexpr char kPassphraseLineTooLong[] = "The first line of %1 is longer than %2 bytes";
// The bytes are the passphrase: text that is not Unicode would be typed otherwise elsewhere.
inline constexpr char kPassphraseNotText[] =
    "The passphrase is not valid Unicode text, so it could not be typed the same on another system";
inline constexpr char kPassphraseLineNotText[] = "The first line of %1 is not UTF-8 text";
inline constexpr char kPassphraseLineHasNul[] = "The first line of %1 holds a NUL byte, which no passphrase typed can";
inline constexpr char kPassphraseFileReadable[] =
    "Warning: %1 can be read by others than its owner; keep a passphrase file readable by you alone (chmod 600)";

// The progress bar's label while each operation runs.
inline constexpr char kHidingLabel[] = "Hiding";
inline constexpr char kRevealingLabel[] = "Revealing";
inline constexpr char kEncryptingLabel[] = "Encrypting";
inline constexpr char kDecryptingLabel[] = "Decrypting";

// Refusals and failures the codec cannot word.
inline constexpr char kOutputExists[] = "%1 exists (use --force to replace it)";
inline constexpr char kWouldReplaceCarrier[] = "%1 would replace its own carrier (name the output with -o)";
// A message too large for its carrier: the message, its size, the carrier, its capacity.
inline constexpr char kMessageTooLarge[] = "%1 is %2 bytes; %3 can hold at most %4";
// The same once encrypted: the message, its size, its size encrypted, the header's size, a tag's
// size, the chunk's size in KiB, the carrier, its capacity.
inline constexpr char kEncryptedMessageTooLarge[] =
    "%1 is %2 bytes, %3 once encrypted (%4 bytes of header, %5 bytes of tag per %6 KiB chunk); %7 can hold at most "
    "%8";
// Memory or threads running out midway; %1 is the reason.
inline constexpr char kHidingStopped[] = "Hiding stopped: %1";
inline constexpr char kRevealingStopped[] = "Revealing stopped: %1";
inline constexpr char kEncryptingStopped[] = "Encrypting stopped: %1";
inline constexpr char kDecryptingStopped[] = "Decrypting stopped: %1";
inline constexpr char kOutOfMemory[] = "out of memory";
// A failure to open, create, read or write a file (%1) with its cause (%2).
inline constexpr char kFailureCause[] = "%1: %2";
// The cause of a read that found more or fewer bytes than the file measured: it changed meanwhile, or it is no ordinary
// file.
inline constexpr char kSizeNotHeld[] = "its bytes did not match its size";
// The cause of a read whose file's change time moved meanwhile, its length kept.
inline constexpr char kChangedWhileRead[] = "it was changed while it was read";
// --sync, when the output took its name but its folder could not be flushed after.
inline constexpr char kOutputUnflushed[] =
    "%1 is in place, but may not survive a power cut: its folder could not be flushed to the disk: %2";
inline constexpr char kUnexpectedError[] = "unexpected error";
// An output written as it comes (%1: standard output or the name given)
// that failed after %2 bytes had gone to it, which cannot be taken back.
inline constexpr char kStreamIncomplete[] = "The output is incomplete: %1 received only the first %2 bytes";
// The same when decrypting, whose bytes were each proved before they went.
inline constexpr char kDecryptedStreamIncomplete[] =
    "The output is incomplete: %1 received only the first %2 bytes, each proved intact before it was written";
inline constexpr char kStandardOutputWords[] = "standard output";

// The readable probe report: the file, the state word, width, height, size,
// capacity and, for a cryptic carrier, the hidden length.
inline constexpr char kCleanSummary[] = "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes";
inline constexpr char kCrypticSummary[] = "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes, hidden length %7";
inline constexpr char kImplausibleSummary[] =
    "%1: %2 bitmap, %3 X %4, %5 bytes, capacity %6 bytes, hidden length %7 (implausible)";
// Then, indented: the depth, the compression and where the pixels start.
inline constexpr char kPictureLine[] = "  %1 bits per pixel, %2, pixel data at offset %3";
inline constexpr char kUncompressed[] = "uncompressed";
inline constexpr char kRle4[] = "RLE4 compressed";
inline constexpr char kRle8[] = "RLE8 compressed";
inline constexpr char kBitfields[] = "uncompressed with bit fields";
inline constexpr char kJpeg[] = "a JPEG stream";
inline constexpr char kPng[] = "a PNG stream";
inline constexpr char kOtherCompression[] = "compressed in another way";
// What hiding will do; %1 is the codec's reason.
inline constexpr char kNoVisibleChangeLine[] = "  Hiding will not visibly change the picture.";
inline constexpr char kVisibleChangeLine[] = "  Hiding will visibly change the picture. %1";
inline constexpr char kMaybeVisibleChangeLine[] = "  Hiding may visibly change the picture. %1";
// The hidden file of a cryptic carrier: libmagic's description, its MIME
// type and the extension that goes with it.
inline constexpr char kHiddenTypeLine[] = "  Hidden file: %1 (%2, .%3)";
inline constexpr char kHiddenTypeWithoutExtensionLine[] = "  Hidden file: %1 (%2)";
inline constexpr char kHiddenTypeUnknownLine[] = "  Hidden file: of a type that cannot be told";
// An encrypted hidden file: its iteration count, or none when the message is too short to hold it.
inline constexpr char kEncryptedLine[] =
    "  Encrypted with a passphrase (%1 PBKDF2 iterations); reveal --passphrase recovers the original";
inline constexpr char kEncryptedCutLine[] = "  Encrypted with a passphrase, but cut short";
inline constexpr char kEarlierEncryptedLine[] =
    "  Encrypted in an earlier, unreleased encrypted format, which this version cannot decrypt";

// The one line hide writes before it goes on; %1 is the carrier, %2 the codec's reason.
inline constexpr char kVisibleChangeWarning[] = "Warning: hiding will visibly change %1. %2";
inline constexpr char kMaybeVisibleChangeWarning[] = "Warning: hiding may visibly change %1. %2";
// What hide says once it has hidden an empty message (%1) in %2.
inline constexpr char kEmptyMessageWarning[] =
    "Warning: %1 is empty, so %2 holds nothing and probes as clean: nothing can be recovered from it";

}  // namespace texts

// The lines of the tool's own error: kErrorPrefix before each line of the
// words, and a line end.
std::string errorLine(const std::string& words);

// A file's name as a line of text shows it: control characters, a newline
// among them, are written as escapes (\n, \t, \r, \xNN), so that a name
// cannot split a line or move the terminal's cursor.
std::string shownName(const std::string& name);

std::string outputExistsText(const std::string& outputName);

// The words for an outcome that is not a success: the codec's own, except
// for an output whose name is taken, where the tool names its option, and a
// message too large, where it gives the numbers, those of its encrypted
// container too when encrypted; a file that could not be opened, created,
// read or written is followed by the cause.
std::string failureText(const Outcome& outcome, bool encrypted = false);
// The same with the names as they are, for a format that escapes them itself (JSON).
std::string failureWords(const Outcome& outcome, bool encrypted = false);

// What the tool says when the output is in place but its folder could not
// be flushed to the disk after.
std::string unflushedText(const Outcome& outcome);

// Why an operation stopped on a failure that the codec cannot report as an
// outcome, such as memory or threads running out; stoppedText is
// kHidingStopped or kRevealingStopped.
std::string stoppedText(const char* stoppedText, const std::exception& error);

// The readable probe report of a bitmap, its lines without their ends:
// the summary, the picture, what hiding will do and, when given, the
// hidden file's type.
std::vector<std::string> bitmapReportLines(const std::string& file, const CarrierReport& report,
                                           const FileType* hiddenType);

// The iteration count of an encrypted message that starts with these
// bytes; none when they do not tell it.
std::optional<std::uint32_t> encryptedIterations(const std::vector<std::uint8_t>& messageStart);

// The warning hide gives for a carrier that hiding will visibly change;
// empty when it will not.
std::string visibleChangeWarning(const std::string& carrier, const CarrierAssessment& assessment);

// The warning hide gives after hiding an empty message.
std::string emptyMessageWarning(const std::string& message, const std::string& output);

}  // namespace velmic::cli
