// hide and reveal with a passphrase, encrypt and decrypt: where the
// passphrase comes from, what is refused and in which words, and that a
// refusal leaves no output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bmp_fixture.h"
#include "cli_runner.h"
#include "codec/carrier_layout.h"
#include "codec/engine.h"
#include "codec/message_encryption.h"
#include "files/system_file_system.h"
#include "row_name.h"

namespace velmic::test {
namespace {

// The capacity is one more than the text, so an empty text still asks for a capacity of 1.
// secret("pw") makes room for 3 bytes and holds 2; the size is what counts as the passphrase, not
// the capacity.
SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    // The cast keeps bytes above 0x7F as they are where char is signed.
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

// The range comes from the string's own length, so a NUL byte inside contents is kept. The nulByte
// row of PassphraseFileTest depends on this and builds its string with an explicit length of 4.
Bytes text(const std::string& contents) { return Bytes(contents.begin(), contents.end()); }

// A passphrase file as it should be kept, readable by its owner alone.
std::string ownerOnlyFile(const CliFiles& files, const std::string& name, const std::string& contents) {
    // The mode is set after writing, whatever the umask left. Without it a test that compares the
    // whole of standard error could meet the warning about a passphrase file others can read.
    const std::string path = files.write(name, text(contents));
    ::chmod(path.c_str(), 0600);
    return path;
}

// Files for the tool, with containers made by the library at the lowest
// count a container may have, so that only what the tool itself encrypts
// costs the full count.
class PassphraseFiles {
public:
    // Builds each file from the one before: the message is encrypted into container, and the bytes
    // of container are put into hidden. Both open with "pw". The check is EXPECT_TRUE because a
    // fatal ASSERT cannot be used in a constructor; a failed encryption is reported and the
    // constructor goes on.
    PassphraseFiles() {
        // The carrier needs room for the encrypted message as well as the plain one: 2000 bytes
        // become 2000 + 28 + 16 = 2044.
        carrier = files.write("carrier.bmp", makeBmp({120, 100}));
        message = files.write("message.bin", patternBytes(2000, 6));
        container = files.path("message.vlmc");
        SecretBytes passphrase = secret("pw");
        // Encryption takes the address of passphrase, so passphrase has to live until encryptFile
        // has returned.
        const Encryption encryption{&passphrase, kMinIterations};
        SystemFileSystem system;
        EXPECT_TRUE(encryptFile(system, {message, container}, encryption).succeeded());
        // The container goes in through the test helper, not through the tool's hide, so a test of
        // reveal does not depend on hide working.
        hidden = files.write("hidden.bmp", withHiddenMessage(makeBmp({120, 100}), readFileBytes(container)));
    }
    Bytes messageBytes() const { return readFileBytes(message); }

    CliFiles files;
    std::string carrier;
    std::string message;
    std::string container;
    // With "pw" reveal gets the message out of this file; without a passphrase it gets the bytes
    // of container.
    std::string hidden;
};

// Answers each prompt with the next of answers and records the prompts.
struct ScriptedTerminal {
    std::vector<std::string> answers;
    std::vector<std::string> prompts;
    // Goes out with each answer, so one script cannot answer the first prompt and cancel the
    // second.
    cli::TerminalAnswer::Status status = cli::TerminalAnswer::Status::Answered;

    // The callback holds a pointer to this object. The terminal must outlive the options it is
    // given to and stay where it is, and the prompts are read from this same object after the run.
    cli::AskOnTerminal ask() {
        return [this](const char* prompt) {
            prompts.emplace_back(prompt);
            cli::TerminalAnswer answer;
            answer.status = status;
            // The prompt is already recorded here, so the first call sees size 1 and takes
            // answers[0]. A prompt past the end of the script gets an empty text with the same
            // status, which is how the noTerminal row works with no answers.
            if (prompts.size() <= answers.size()) {
                for (char c : answers[prompts.size() - 1]) answer.text.append(static_cast<std::uint8_t>(c));
            }
            return answer;
        };
    }
};

// The one round trip here in which the tool itself encrypts at its full count and all four
// commands have to agree. The passphrase is "secret", since the line end in the file is not part
// of it.
TEST(PassphraseTest, HideRevealEncryptAndDecryptMeetInOneContainerOfTheWrittenCount) {
    PassphraseFiles f;
    const std::string passphraseFile = ownerOnlyFile(f.files, "passphrase.txt", "secret\n");
    const std::string hidden = f.files.path("new.bmp");
    ASSERT_EQ(runInProcess({"hide", f.carrier, f.message, "-o", hidden, "--passphrase-file", passphraseFile}).exitCode,
              0);

    // Without a passphrase reveal gives the container as it is.
    const std::string container = f.files.path("new.vlmc");
    ASSERT_EQ(runInProcess({"reveal", hidden, "-o", container}).exitCode, 0);
    const Bytes containerBytes = readFileBytes(container);
    // 2000 bytes fit in one chunk, so the container adds one header of 28 bytes and one tag of 16:
    // 2044 in all.
    ASSERT_EQ(containerBytes.size(), 2000u + 28 + 16);
    // The count is read from the container's header without any passphrase. It must be the count
    // the tool writes, not the minimum that PassphraseFiles uses to save time.
    EXPECT_EQ(containerIterations(containerBytes.data()), kWrittenIterations);

    const CliResult revealed =
        runInProcess({"reveal", hidden, "-o", f.files.path("revealed.bin"), "--passphrase-file", passphraseFile});
    EXPECT_EQ(revealed.exitCode, 0) << revealed.err;
    EXPECT_EQ(readFileBytes(f.files.path("revealed.bin")), f.messageBytes());
    const std::string decrypted = f.files.path("decrypted.bin");
    EXPECT_EQ(runInProcess({"decrypt", container, "-o", decrypted, "--passphrase-file", passphraseFile}).exitCode, 0);
    EXPECT_EQ(readFileBytes(decrypted), f.messageBytes());

    // encrypt, then hide the container as a plain message (as the window does), then reveal and decrypt at once.
    const std::string made = f.files.path("made.vlmc");
    ASSERT_EQ(runInProcess({"encrypt", f.message, "-o", made, "--passphrase-file", passphraseFile}).exitCode, 0);
    const std::string carried = f.files.path("carried.bmp");
    // No passphrase is given, so hide carries the container as it is and does not encrypt it
    // again. The reveal below therefore has one layer to take off, just as it has after hide with
    // a passphrase.
    ASSERT_EQ(runInProcess({"hide", f.carrier, made, "-o", carried}).exitCode, 0);
    const std::string out = f.files.path("out.bin");
    const CliResult both = runInProcess({"reveal", carried, "-o", out, "--passphrase-file", passphraseFile});
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(readFileBytes(out), f.messageBytes());
}

// One run of a command against a scripted terminal. The status applies to each answer, and prompts
// lists what must have been asked, in order, by the time the command ended.
struct TerminalCase {
    std::string name;
    std::string command;  // hide, reveal, encrypt or decrypt
    std::vector<std::string> answers;
    cli::TerminalAnswer::Status status;
    std::vector<std::string> prompts;
    int exitCode;
    std::string err;
};

// hide and reveal also work without a passphrase, so they need --passphrase to ask for one.
// encrypt and decrypt cannot do without, and ask when no file is named. Any command other than the
// first three is taken as decrypt.
std::vector<std::string> commandLine(const PassphraseFiles& f, const std::string& command, const std::string& out) {
    if (command == "hide") return {"hide", f.carrier, f.message, "-o", out, "--passphrase"};
    if (command == "reveal") return {"reveal", f.hidden, "-o", out, "--passphrase"};
    if (command == "encrypt") return {"encrypt", f.message, "-o", out};
    return {"decrypt", f.container, "-o", out};
}

class TerminalPassphraseTest : public testing::TestWithParam<TerminalCase> {};

// Commands that encrypt ask twice, because a slip in typing would otherwise lock the message under
// an unknown passphrase; those that decrypt ask once, because a slip just fails.
TEST_P(TerminalPassphraseTest, AskedAsOftenAsItMustBeAndRefusedWhenItIsNoPassphrase) {
    const TerminalCase& row = GetParam();
    PassphraseFiles f;
    // The middle member, the record of prompts, starts empty; the fields are given in the order
    // they are declared.
    ScriptedTerminal terminal{row.answers, {}, row.status};
    const std::string out = f.files.path("out");
    InProcessOptions options;
    options.askPassphrase = terminal.ask();
    const CliResult result = runInProcess(commandLine(f, row.command, out), options);

    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    EXPECT_EQ(result.err, toolErrors(row.err));
    // Comparing the whole list fixes the number, order and wording of the prompts. In the row
    // "empty", encrypt is given "" and must stop after one prompt instead of asking for it again.
    EXPECT_EQ(terminal.prompts, row.prompts);
    // Success and the presence of the output go together: a refusal must not leave even an empty
    // file.
    EXPECT_EQ(fileExists(out), row.exitCode == 0);
    // What decrypting gives back is the message; what encrypting gives is no copy of it.
    if (row.exitCode == 0 && (row.command == "reveal" || row.command == "decrypt")) {
        EXPECT_EQ(readFileBytes(out), f.messageBytes());
    }
}

using Status = cli::TerminalAnswer::Status;
// Also what hide and encrypt expect when the first answer is already refused, since there is then
// nothing to confirm.
const std::vector<std::string> kAskedOnce{"Passphrase: "};
const std::vector<std::string> kAskedTwice{"Passphrase: ", "Passphrase again: "};
const std::string kWrong = "Wrong passphrase, or the encrypted message in @ is damaged or cut short\n";
// Shared by bytes that are not UTF-8, as from a Unix terminal, and by a lone surrogate reported as
// NotText.
const std::string kNotText =
    "The passphrase is not valid Unicode text, so it could not be typed the same on another system\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, TerminalPassphraseTest, testing::Values(
    TerminalCase{"hideAsksTwice", "hide", {"pw", "pw"}, Status::Answered, kAskedTwice, 0, ""},
    TerminalCase{"encryptAsksTwice", "encrypt", {"pw", "pw"}, Status::Answered, kAskedTwice, 0, ""},
    TerminalCase{"revealAsksOnce", "reveal", {"pw"}, Status::Answered, kAskedOnce, 0, ""},
    TerminalCase{"decryptAsksOnce", "decrypt", {"pw"}, Status::Answered, kAskedOnce, 0, ""},
    TerminalCase{"mismatch", "hide", {"pw", "pW"}, Status::Answered, kAskedTwice, 1, "The passphrases do not match\n"},
    TerminalCase{"empty", "encrypt", {""}, Status::Answered, kAskedOnce, 1, "The passphrase is empty\n"},
    TerminalCase{"emptyAgain", "hide", {"pw", ""}, Status::Answered, kAskedTwice, 1, "The passphrase is empty\n"},
    TerminalCase{"tooLong", "reveal", {""}, Status::TooLong, kAskedOnce, 1, "The passphrase is longer than 1024 bytes\n"},
    TerminalCase{"notUtf8", "decrypt", {"p\xE4ss"}, Status::Answered, kAskedOnce, 1, kNotText},
    TerminalCase{"notUtf8Again", "encrypt", {"pw", "p\xC0\xAF"}, Status::Answered, kAskedTwice, 1, kNotText},
    TerminalCase{"loneSurrogateOnAConsole", "hide", {""}, Status::NotText, kAskedOnce, 1, kNotText},
    TerminalCase{"interrupted", "decrypt", {""}, Status::Cancelled, kAskedOnce, 1, "Cancelled\n"},
    TerminalCase{"noTerminal", "reveal", {}, Status::NoTerminal, kAskedOnce, 1,
                 "There is no terminal to ask the passphrase on; give it with --passphrase-file FILE\n"}),
    rowName<TerminalCase>);
// clang-format on

TEST(PassphraseTest, WrongPassphraseOnTheTerminalIsRefusedNamingTheCarrier) {
    // The answer "pv" is well formed and differs from "pw" in one letter, so the refusal has to
    // come from the decryption and not from a check of the text.
    PassphraseFiles f;
    ScriptedTerminal terminal{{"pv"}, {}, Status::Answered};
    InProcessOptions options;
    options.askPassphrase = terminal.ask();
    // Taken once the fixture's files exist. Comparing the whole folder afterwards catches a
    // temporary file left behind as well as an output.
    const auto before = f.files.entries();
    const CliResult result = runInProcess(commandLine(f, "reveal", f.files.path("out")), options);
    EXPECT_EQ(result.exitCode, 1);
    // The user named the carrier on the command line, so the message names the carrier, though it
    // is the container inside that failed.
    EXPECT_EQ(result.err, toolErrors(filled(kWrong, f.hidden)));
    EXPECT_EQ(f.files.entries(), before);
}

// One passphrase file and what decrypt makes of it. The container is the fixture's, made with
// "pw", so a row succeeds exactly when the passphrase taken from the file is "pw".
struct FileCase {
    std::string name;
    Bytes contents;  // of the passphrase file; none: there is no such file
    int exitCode;
    std::string err;  // "@" stands for the passphrase file, "#" for the container
    // Owner only by default, so that a row meets the warning about other readers just when it sets
    // a wider mode.
    unsigned mode = 0600;
};

class PassphraseFileTest : public testing::TestWithParam<FileCase> {};

// A byte order mark and the line end are taken off; nothing else is. "pw\r\nsecond line" gives
// "pw" and succeeds, while " pw\n" gives " pw" and fails as a wrong passphrase. A mark followed by
// 1024 bytes is 1027 bytes long, yet it is refused as wrong and not as too long, so the mark does
// not count towards the limit.
TEST_P(PassphraseFileTest, FirstLineWithoutItsEndIsThePassphrase) {
    const FileCase& row = GetParam();
    PassphraseFiles f;
    const std::string passphraseFile = f.files.path("passphrase.txt");
    // Empty contents mean that no file is made, so a row cannot describe a passphrase file of zero
    // bytes.
    if (!row.contents.empty()) {
        writeFileBytes(passphraseFile, row.contents);
        ::chmod(passphraseFile.c_str(), row.mode);
    }
    // The passphrase file is already written here, so the comparison for a refused row allows for
    // it.
    const auto before = f.files.entries();
    const std::string out = f.files.path("out.bin");
    const CliResult result = runInProcess({"decrypt", f.container, "-o", out, "--passphrase-file", passphraseFile});
    EXPECT_EQ(result.exitCode, row.exitCode);
    std::string err = filled(row.err, passphraseFile);
    // Rows that do not name the container have no "#", and their text stays as filled() left it.
    if (const auto at = err.find('#'); at != std::string::npos) err.replace(at, 1, f.container);
    // A warning is no error of the tool's: it has no prefix.
    EXPECT_EQ(result.err, row.exitCode == 0 ? err : toolErrors(err));
    if (row.exitCode == 0) {
        EXPECT_EQ(readFileBytes(out), f.messageBytes());
    } else {
        EXPECT_EQ(f.files.entries(), before);
    }
}

// "#" is used because "@" already stands for the passphrase file in this table.
const std::string kWrongFile = "Wrong passphrase, or the encrypted message in # is damaged or cut short\n";
// Expected together with exit code 0: the file is still used, and the warning is all that standard
// error holds.
const std::string kReadableByOthers =
    "Warning: @ can be read by others than its owner; keep a passphrase file readable by you alone (chmod 600)\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PassphraseFileTest, testing::Values(
    FileCase{"lineEnd", text("pw\n"), 0, ""},
    FileCase{"windowsLineEnd", text("pw\r\nsecond line"), 0, ""},
    FileCase{"noLineEnd", text("pw"), 0, ""},
    FileCase{"byteOrderMark", text("\xEF\xBB\xBFpw\r\n"), 0, ""},
    // The bytes are the passphrase: nothing else is taken off.
    FileCase{"spacesKept", text(" pw\n"), 1, kWrongFile},
    FileCase{"readableByTheGroup", text("pw\n"), 0, kReadableByOthers, 0640},
    FileCase{"readableByEveryone", text("pw\n"), 0, kReadableByOthers, 0644},
    FileCase{"emptyFirstLine", text("\npw\n"), 1, "The first line of @ is empty: it holds no passphrase\n"},
    FileCase{"onlyAByteOrderMark", text("\xEF\xBB\xBF\n"), 1, "The first line of @ is empty: it holds no passphrase\n"},
    FileCase{"tooLong", Bytes(1025, 'x'), 1, "The first line of @ is longer than 1024 bytes\n"},
    FileCase{"longestWithAByteOrderMark", text("\xEF\xBB\xBF" + std::string(1024, 'x')), 1, kWrongFile},
    FileCase{"nulByte", text(std::string("p\0w\n", 4)), 1,
             "The first line of @ holds a NUL byte, which no passphrase typed can\n"},
    FileCase{"notUtf8", text("p\xE4ssw\xF6rter\n"), 1, "The first line of @ is not UTF-8 text\n"},
    FileCase{"surrogateInUtf8", text("\xED\xA0\x80\n"), 1, "The first line of @ is not UTF-8 text\n"},
    FileCase{"missing", Bytes{}, 1, "Can't open file @: no such file or folder\n"}),
    rowName<FileCase>);
// clang-format on

TEST(PassphraseTest, CapacityCountsTheContainerAndSaysSo) {
    CliFiles files;
    const Bytes carrier = makeBmp({40, 40});
    const std::string carrierPath = files.write("carrier.bmp", carrier);
    // The message below has capacity - 43 bytes and would fit as it is. Encrypted it grows by 28 +
    // 16 = 44 bytes to capacity + 1, one too many. A single tag is right because a message for so
    // small a carrier stays within one 64 KiB chunk.
    const std::int64_t capacity = carrierCapacity(static_cast<std::int64_t>(carrier.size()));
    // One byte too many once its 28 bytes of header and one tag are added.
    const std::string message = files.write("message.bin", patternBytes(static_cast<std::size_t>(capacity) - 43));
    const std::string passphraseFile = ownerOnlyFile(files, "pw.txt", "pw\n");
    const CliResult result =
        runInProcess({"hide", carrierPath, message, "-o", files.path("out.bmp"), "--passphrase-file", passphraseFile});
    EXPECT_EQ(result.exitCode, 1);
    // Both sizes have to appear, since the size of the message alone is below the capacity and
    // would not explain the refusal.
    EXPECT_EQ(result.err,
              toolErrors(message + " is " + std::to_string(capacity - 43) + " bytes, " + std::to_string(capacity + 1) +
                         " once encrypted (28 bytes of header, 16 bytes of tag per 64 KiB chunk); " + carrierPath +
                         " can hold at most " + std::to_string(capacity) + "\n"));
    EXPECT_FALSE(fileExists(files.path("out.bmp")));
}

struct RefusedCase {
    std::string name;
    // May change the fixture's files or add to them before it returns the arguments. The file the
    // error names must be the second argument, because the test fills "@" from there.
    std::function<std::vector<std::string>(const PassphraseFiles&, const std::string& passphraseFile)> command;
    int exitCode;
    std::string err;  // "@" stands for the carrier or container
};

// clang-format off
const RefusedCase kRefused[] = {
    {"cutInCarrier", [](const PassphraseFiles& f, const std::string& pw) {
         // The carrier claims a shorter message: the container's end is lost.
         Bytes carrier = readFileBytes(f.hidden);
         // The container is 2044 bytes long and the carrier now claims 2040, so the last 4 bytes
         // of the tag are missing. The tool cannot tell this from a wrong passphrase, as the one
         // chunk there is fails either way.
         writeField(&carrier[kHiddenLengthOffset], 2000 + 40);
         writeFileBytes(f.hidden, carrier);
         return std::vector<std::string>{"reveal", f.hidden, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "Wrong passphrase, or the encrypted message in @ is damaged or cut short\n"},
    {"countOutOfRange", [](const PassphraseFiles& f, const std::string& pw) {
         Bytes container = readFileBytes(f.container);
         // 99999 is one below the lowest count allowed. The passphrase is right in this row, so
         // the refusal must come from the range check on the header.
         writeContainerIterations(container.data(), 99999);
         writeFileBytes(f.container, container);
         return std::vector<std::string>{"decrypt", f.container, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "The encrypted message in @ is damaged: its iteration count, 99999, is outside 100000 to 10000000\n"},
    {"plainMessage", [](const PassphraseFiles& f, const std::string& pw) {
         return std::vector<std::string>{"decrypt", f.message, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "@ holds no encrypted message: it does not start with VLMCENC2\n"},
    // Nothing of a chunk that fails reaches a pipe: here the first.
    {"wrongPassphraseToStandardOutput", [](const PassphraseFiles& f, const std::string&) {
         // The fixture's own passphrase file is right, so this row makes a second one with the
         // wrong passphrase. It is made before the test lists the folder and so does not count as
         // a leftover.
         const std::string other = ownerOnlyFile(f.files, "other.txt", "pv\n");
         return std::vector<std::string>{"reveal", f.hidden, "-o", "-", "--passphrase-file", other};
     }, 1, "Wrong passphrase, or the encrypted message in @ is damaged or cut short\n"},
};
// clang-format on

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ExitsWithTheCauseAndLeavesNothing) {
    const RefusedCase& row = GetParam();
    PassphraseFiles f;
    const std::string passphraseFile = ownerOnlyFile(f.files, "pw.txt", "pw\n");
    // Has to run before the folder is listed: some rows write files here, and these would
    // otherwise look like something the tool left behind.
    const auto args = row.command(f, passphraseFile);
    const auto before = f.files.entries();
    const CliResult result = runInProcess(args);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.err, toolErrors(filled(row.err, args[1])));
    // Matters for the row that writes to standard output, where no file could show that unproved
    // bytes got out.
    EXPECT_TRUE(result.piped.empty());
    EXPECT_EQ(f.files.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedTest, testing::ValuesIn(kRefused), rowName<RefusedCase>);

// A file that cannot be opened or made is named as the tool shows names,
// with the system's reason, whichever command and file it is.
TEST(PassphraseTest, AFileThatCannotBeOpenedOrMadeIsNamedWithItsCause) {
    PassphraseFiles f;
    const std::string pw = ownerOnlyFile(f.files, "pw.txt", "pw\n");
    // The line break is really part of the name. In an error it must appear as a backslash and an
    // n, as in shownFolder, so that a name cannot break the message into two lines.
    const std::string folder = f.files.path("a\nfolder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string missing = f.files.path("missing");
    const std::string out = f.files.path("out");
    // The folder "gone" is never made, so creating the output fails although the input and the
    // passphrase are good.
    const std::string lost = f.files.path("gone/out");
    const std::string shownFolder = f.files.path("a\\nfolder");
    // The first line is empty, so this file is refused for its contents after it has been opened.
    // That shows the tab is escaped in such messages too, not just in those about opening a file.
    const std::string tabbed = ownerOnlyFile(f.files, "p\tw.txt", "\npw\n");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"encrypt", missing, "-o", out, "--passphrase-file", pw},
         "Can't open file " + missing + ": no such file or folder"},
        {{"decrypt", folder, "-o", out, "--passphrase-file", pw},
         "Can't open file " + shownFolder + ": it is a folder"},
        {{"encrypt", f.message, "-o", lost, "--passphrase-file", pw},
         "Can't create file " + lost + ": no such file or folder"},
        {{"decrypt", f.container, "-o", lost, "--passphrase-file", pw},
         "Can't create file " + lost + ": no such file or folder"},
        {{"decrypt", f.container, "-o", out, "--passphrase-file", folder},
         "Can't open file " + shownFolder + ": it is a folder"},
        {{"hide", f.carrier, f.message, "-o", out, "--passphrase-file", tabbed},
         "The first line of " + f.files.path("p\\tw.txt") + " is empty: it holds no passphrase"},
    };
    // Taken once for all rows: none of them may add a file, so the list stays right from one row
    // to the next.
    const auto before = f.files.entries();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args[0] + " " + row.args[1]);
        const CliResult result = runInProcess(row.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, toolErrors(row.err + "\n"));
        EXPECT_EQ(f.files.entries(), before);
    }
}

// A pipe gets each chunk once it is proved: all of them, or those before
// the first that fails, and then the tool says the rest is missing.
TEST(PassphraseTest, StandardOutputGetsEveryChunkProvedAndIsToldWhenTheRestIsMissing) {
    CliFiles files;
    // Three full chunks and a short one of 500 bytes: 197108 bytes in four chunks, so the spoiled
    // third has proved chunks before it and another after it.
    const Bytes message = patternBytes(3 * 65536 + 500, 8);
    const std::string plain = files.write("message.bin", message);
    const std::string container = files.path("message.vlmc");
    SecretBytes passphrase = secret("pw");
    SystemFileSystem system;
    ASSERT_TRUE(encryptFile(system, {plain, container}, {&passphrase, kMinIterations}).succeeded());
    const std::string pw = ownerOnlyFile(files, "pw.txt", "pw\n");

    const CliResult whole = runInProcess({"decrypt", container, "-o", "-", "--passphrase-file", pw});
    EXPECT_EQ(whole.exitCode, 0) << whole.err;
    EXPECT_EQ(whole.piped, message);
    EXPECT_EQ(whole.err, "");

    // A byte of the third chunk changed.
    Bytes spoiled = readFileBytes(container);
    // Each sealed chunk takes 65536 + 16 = 65552 bytes after the header of 28, so the third starts
    // at 28 + 131104 = 131132 and the changed byte is at 131232. One flipped bit is enough to make
    // the chunk fail.
    spoiled[28 + 2 * (65536 + 16) + 100] ^= 1;
    writeFileBytes(container, spoiled);
    for (const std::string command : {"decrypt", "reveal"}) {
        std::string source = container;
        // reveal needs the same spoiled container inside a carrier. It is 197108 + 28 + 4 * 16 =
        // 197200 bytes long, hence the much larger picture.
        if (command == "reveal") source = files.write("hidden.bmp", withHiddenMessage(makeBmp({1000, 800}), spoiled));
        const auto before = files.entries();
        const CliResult cut = runInProcess({command, source, "-o", "-", "--passphrase-file", pw});
        EXPECT_EQ(cut.exitCode, 1);
        // Chunks one and two, 2 * 65536 = 131072 bytes, were proved and written before the third
        // failed. The fourth is whole but must not follow, as the output would then have a gap.
        EXPECT_EQ(cut.piped, Bytes(message.begin(), message.begin() + 2 * 65536)) << command;
        // Chunks are counted from 1, and the offset is one in the original file, not in the
        // container. Two intact chunks also prove the passphrase, so the message does not blame it
        // as it does when the first chunk fails.
        EXPECT_EQ(cut.err,
                  toolErrors("The encrypted message in " + source +
                             " is damaged or cut short at chunk 3 (from byte 131072 of the original file); the chunks "
                             "before it are intact, so the passphrase is right\n"
                             "The output is incomplete: standard output received only the first 131072 bytes, each "
                             "proved intact before it was written\n"));
        EXPECT_EQ(files.entries(), before);
    }
}

// Both callbacks write to one list, so the test sees their order and not just that each was
// called. The guard has to be in place before the secret reaches memory.
TEST(PassphraseTest, SecretsAreGuardedBeforeAPassphraseIsAskedAndOnlyThen) {
    PassphraseFiles f;
    std::vector<std::string> order;
    InProcessOptions options;
    options.guardSecrets = [&] { order.push_back("guard"); };
    options.askPassphrase = [&](const char*) {
        order.push_back("ask");
        cli::TerminalAnswer answer;
        answer.status = cli::TerminalAnswer::Status::Answered;
        for (char c : std::string("pw")) answer.text.append(static_cast<std::uint8_t>(c));
        return answer;
    };
    EXPECT_EQ(runInProcess({"decrypt", f.container, "-o", f.files.path("out")}, options).exitCode, 0);
    // Exactly one call of each: decrypt asks once, and the guard is not repeated.
    EXPECT_EQ(order, (std::vector<std::string>{"guard", "ask"}));
    order.clear();
    // Without --passphrase this reveal copies the container out as it is. No secret is handled, so
    // neither callback may run.
    EXPECT_EQ(runInProcess({"reveal", f.hidden, "-o", f.files.path("container")}, options).exitCode, 0);
    EXPECT_TRUE(order.empty());
}

// The input is in UTF-16 code units, which may be ill formed; utf8 is compared only in rows whose
// status is Answered.
struct Utf16Case {
    std::string name;
    std::u16string units;
    cli::TerminalAnswer::Status status;
    std::string utf8;  // the passphrase, when it is one
};

class ConsolePassphraseTest : public testing::TestWithParam<Utf16Case> {};

// What a Windows console gives, as the bytes of the passphrase: never
// another passphrase than the one typed.
TEST_P(ConsolePassphraseTest, BecomesItsUtf8OrIsRefused) {
    const Utf16Case& row = GetParam();
    // The capacity of 8 bytes is the limit being tested: the nine digits of pastTheCapacity do not
    // fit and give TooLong, while the longest accepted row needs 5 bytes.
    SecretBytes text(8);
    // The length is in code units, so a surrogate pair counts as two. D83D DE00 joins to 0x10000 +
    // 0xF400 + 0x200 = U+1F600, which is F0 9F 98 80 in UTF-8. Half a pair has no such value and
    // is refused, not replaced by another character.
    EXPECT_EQ(cli::passphraseFromUtf16(row.units.data(), row.units.size(), text), row.status);
    if (row.status == cli::TerminalAnswer::Status::Answered) {
        EXPECT_EQ(std::string(text.data(), text.data() + text.size()), row.utf8);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ConsolePassphraseTest, testing::Values(
    Utf16Case{"ascii", u"pw", Status::Answered, "pw"},
    Utf16Case{"twoAndThreeBytes", u"\u00e4\u7535", Status::Answered, "\xC3\xA4\xE7\x94\xB5"},
    Utf16Case{"surrogatePair", u"\xD83D\xDE00", Status::Answered, "\xF0\x9F\x98\x80"},
    Utf16Case{"loneHighSurrogateAtTheEnd", u"a\xD83D", Status::NotText, ""},
    Utf16Case{"highSurrogateBeforeAnotherCharacter", u"\xD83D" u"a", Status::NotText, ""},
    Utf16Case{"loneLowSurrogate", u"\xDE00" u"a", Status::NotText, ""},
    Utf16Case{"pastTheCapacity", u"123456789", Status::TooLong, ""}),
    rowName<Utf16Case>);
// clang-format on

TEST(PassphraseTest, UsageErrors) {
    // Exit code 2 marks a command line that is itself wrong, as against 1 for a command that was
    // understood and failed.
    PassphraseFiles f;
    const std::string pw = ownerOnlyFile(f.files, "pw.txt", "pw\n");
    // The decrypted file's type is not known before it is decrypted.
    EXPECT_EQ(runInProcess({"reveal", f.hidden, "-O", "--passphrase-file", pw}).exitCode, 2);
    // Two sources for one passphrase are refused; neither quietly wins over the other.
    EXPECT_EQ(
        runInProcess({"hide", f.carrier, f.message, "-o", "x.bmp", "--passphrase", "--passphrase-file", pw}).exitCode,
        2);
    // Never from an argument.
    EXPECT_EQ(runInProcess({"hide", f.carrier, f.message, "-o", "x.bmp", "--passphrase=pw"}).exitCode, 2);
    // The name is relative, so it is looked for in the working directory, where the two hide
    // commands would have put it.
    EXPECT_FALSE(fileExists("x.bmp"));
}

TEST(PassphraseTest, ProbeTellsAnEncryptedMessageAndItsCount) {
    PassphraseFiles f;
    const std::string plain = f.files.write("plain.bmp", withHiddenMessage(makeBmp({120, 100}), f.messageBytes()));
    // With --json each file gives one line, in the order of the arguments: the encrypted one
    // first, then the plain one.
    const CliResult result = runInProcess({"probe", "--json", f.hidden, plain});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    const auto encrypted = nlohmann::json::parse(line);
    EXPECT_EQ(encrypted["encrypted"], true);
    // probe gets the count from the header, so it needs no passphrase.
    EXPECT_EQ(encrypted["iterations"], kMinIterations);
    EXPECT_EQ(encrypted["hidden_type"], "application/x-velmic-encrypted");
    EXPECT_EQ(encrypted["hidden_extension"], "vlmc");
    std::getline(lines, line);
    const auto notEncrypted = nlohmann::json::parse(line);
    EXPECT_EQ(notEncrypted["encrypted"], false);
    // Null and not 0: a message that is not encrypted has no count.
    EXPECT_TRUE(notEncrypted["iterations"].is_null());

    const CliResult readable = runInProcess({"probe", f.hidden});
    // The 100000 in the text is kMinIterations, the count the fixture's container was made with.
    EXPECT_NE(readable.out.find("  Hidden file: Velmic encrypted message (application/x-velmic-encrypted, .vlmc)\n"
                                "  Encrypted with a passphrase (100000 PBKDF2 iterations); reveal --passphrase "
                                "recovers the original\n"),
              std::string::npos)
        << readable.out;

    // The unreleased first container is named as such, not as any data.
    Bytes earlier = readFileBytes(f.container);
    // Index 7 is the last character of the marker VLMCENC2, which becomes VLMCENC1. The other
    // bytes stay as they were, so the marker alone must decide what probe says.
    earlier[7] = '1';
    const std::string old = f.files.write("old.bmp", withHiddenMessage(makeBmp({120, 100}), earlier));
    const CliResult named = runInProcess({"probe", old});
    EXPECT_NE(named.out.find("  Hidden file: Velmic encrypted message of an earlier unreleased format "
                             "(application/x-velmic-encrypted-v1)\n"
                             "  Encrypted in an earlier, unreleased encrypted format, which this version cannot "
                             "decrypt\n"),
              std::string::npos)
        << named.out;
}

}  // namespace
}  // namespace velmic::test
