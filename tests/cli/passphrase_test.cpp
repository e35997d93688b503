// hide and reveal with a passphrase, encrypt and decrypt: where the
// passphrase comes from, what is refused and in which words, and that a
// refusal leaves no output.
#include <gtest/gtest.h>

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

SecretBytes secret(const std::string& text) {
    SecretBytes bytes(text.size() + 1);
    for (char c : text) bytes.append(static_cast<std::uint8_t>(c));
    return bytes;
}

// Files for the tool, with containers made by the library at the lowest
// count a container may have, so that only what the tool itself encrypts
// costs the full count.
class PassphraseFiles {
public:
    PassphraseFiles() {
        carrier = files.write("carrier.bmp", makeBmp({120, 100}));
        message = files.write("message.bin", patternBytes(2000, 6));
        container = files.path("message.vlmc");
        const SecretBytes passphrase = secret("pw");
        const Encryption encryption{&passphrase, kMinIterations};
        SystemFileSystem system;
        EXPECT_TRUE(encryptFile(system, {message, container}, encryption).succeeded());
        hidden = files.write("hidden.bmp", withHiddenMessage(makeBmp({120, 100}), readFileBytes(container)));
    }
    Bytes messageBytes() const { return readFileBytes(message); }

    CliFiles files;
    std::string carrier;
    std::string message;
    std::string container;
    std::string hidden;
};

// Answers each prompt with the next of answers and records the prompts.
struct ScriptedTerminal {
    std::vector<std::string> answers;
    std::vector<std::string> prompts;
    cli::TerminalAnswer::Status status = cli::TerminalAnswer::Status::Answered;

    cli::AskOnTerminal ask() {
        return [this](const char* prompt) {
            prompts.emplace_back(prompt);
            cli::TerminalAnswer answer;
            answer.status = status;
            if (prompts.size() <= answers.size()) {
                for (char c : answers[prompts.size() - 1]) answer.text.append(static_cast<std::uint8_t>(c));
            }
            return answer;
        };
    }
};

TEST(PassphraseTest, HideRevealEncryptAndDecryptMeetInOneContainerOfTheWrittenCount) {
    PassphraseFiles f;
    const std::string passphraseFile = f.files.write("passphrase.txt", Bytes{'s', 'e', 'c', 'r', 'e', 't', '\n'});
    const std::string hidden = f.files.path("new.bmp");
    ASSERT_EQ(runInProcess({"hide", f.carrier, f.message, "-o", hidden, "--passphrase-file", passphraseFile}).exitCode,
              0);

    // Without a passphrase reveal gives the container as it is.
    const std::string container = f.files.path("new.vlmc");
    ASSERT_EQ(runInProcess({"reveal", hidden, "-o", container}).exitCode, 0);
    const Bytes containerBytes = readFileBytes(container);
    ASSERT_EQ(containerBytes.size(), 2000u + 56);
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
    ASSERT_EQ(runInProcess({"hide", f.carrier, made, "-o", carried}).exitCode, 0);
    const std::string out = f.files.path("out.bin");
    const CliResult both = runInProcess({"reveal", carried, "-o", out, "--passphrase-file", passphraseFile});
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(readFileBytes(out), f.messageBytes());
}

struct TerminalCase {
    std::string name;
    std::string command;  // hide, reveal, encrypt or decrypt
    std::vector<std::string> answers;
    cli::TerminalAnswer::Status status;
    std::vector<std::string> prompts;
    int exitCode;
    std::string err;
};

std::vector<std::string> commandLine(const PassphraseFiles& f, const std::string& command, const std::string& out) {
    if (command == "hide") return {"hide", f.carrier, f.message, "-o", out, "--passphrase"};
    if (command == "reveal") return {"reveal", f.hidden, "-o", out, "--passphrase"};
    if (command == "encrypt") return {"encrypt", f.message, "-o", out};
    return {"decrypt", f.container, "-o", out};
}

class TerminalPassphraseTest : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalPassphraseTest, AskedAsOftenAsItMustBeAndRefusedWhenItIsNoPassphrase) {
    const TerminalCase& row = GetParam();
    PassphraseFiles f;
    ScriptedTerminal terminal{row.answers, {}, row.status};
    const std::string out = f.files.path("out");
    InProcessOptions options;
    options.askPassphrase = terminal.ask();
    const CliResult result = runInProcess(commandLine(f, row.command, out), options);

    EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
    EXPECT_EQ(result.err, toolErrors(row.err));
    EXPECT_EQ(terminal.prompts, row.prompts);
    EXPECT_EQ(fileExists(out), row.exitCode == 0);
    // What decrypting gives back is the message; what encrypting gives is no copy of it.
    if (row.exitCode == 0 && (row.command == "reveal" || row.command == "decrypt")) {
        EXPECT_EQ(readFileBytes(out), f.messageBytes());
    }
}

using Status = cli::TerminalAnswer::Status;
const std::vector<std::string> kAskedOnce{"Passphrase: "};
const std::vector<std::string> kAskedTwice{"Passphrase: ", "Passphrase again: "};
const std::string kWrong = "Wrong passphrase, or the encrypted message in @ is damaged or cut short\n";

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
    TerminalCase{"interrupted", "decrypt", {""}, Status::Cancelled, kAskedOnce, 1, "Cancelled\n"},
    TerminalCase{"noTerminal", "reveal", {}, Status::NoTerminal, kAskedOnce, 1,
                 "There is no terminal to ask the passphrase on; give it with --passphrase-file FILE\n"}),
    rowName<TerminalCase>);
// clang-format on

TEST(PassphraseTest, WrongPassphraseOnTheTerminalIsRefusedNamingTheCarrier) {
    PassphraseFiles f;
    ScriptedTerminal terminal{{"pv"}, {}, Status::Answered};
    InProcessOptions options;
    options.askPassphrase = terminal.ask();
    const auto before = f.files.entries();
    const CliResult result = runInProcess(commandLine(f, "reveal", f.files.path("out")), options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, toolErrors(filled(kWrong, f.hidden)));
    EXPECT_EQ(f.files.entries(), before);
}

struct FileCase {
    std::string name;
    Bytes contents;  // of the passphrase file; none: there is no such file
    int exitCode;
    std::string err;  // "@" stands for the passphrase file
};

class PassphraseFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(PassphraseFileTest, FirstLineWithoutItsEndIsThePassphrase) {
    const FileCase& row = GetParam();
    PassphraseFiles f;
    const std::string passphraseFile = f.files.path("passphrase.txt");
    if (!row.contents.empty()) writeFileBytes(passphraseFile, row.contents);
    const auto before = f.files.entries();
    const std::string out = f.files.path("out.bin");
    const CliResult result = runInProcess({"decrypt", f.container, "-o", out, "--passphrase-file", passphraseFile});
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.err, toolErrors(filled(row.err, passphraseFile)));
    if (row.exitCode == 0) {
        EXPECT_EQ(readFileBytes(out), f.messageBytes());
    } else {
        EXPECT_EQ(f.files.entries(), before);
    }
}

Bytes text(const std::string& contents) { return Bytes(contents.begin(), contents.end()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PassphraseFileTest, testing::Values(
    FileCase{"lineEnd", text("pw\n"), 0, ""},
    FileCase{"windowsLineEnd", text("pw\r\nsecond line"), 0, ""},
    FileCase{"noLineEnd", text("pw"), 0, ""},
    FileCase{"emptyFirstLine", text("\npw\n"), 1, "The first line of @ is empty: it holds no passphrase\n"},
    FileCase{"tooLong", Bytes(1025, 'x'), 1, "The first line of @ is longer than 1024 bytes\n"},
    FileCase{"missing", Bytes{}, 1, "Can't open file @\n"}),
    rowName<FileCase>);
// clang-format on

TEST(PassphraseTest, CapacityCountsTheContainerAndSaysSo) {
    CliFiles files;
    const Bytes carrier = makeBmp({40, 40});
    const std::string carrierPath = files.write("carrier.bmp", carrier);
    const std::int64_t capacity = carrierCapacity(static_cast<std::int64_t>(carrier.size()));
    const std::string message = files.write("message.bin", patternBytes(static_cast<std::size_t>(capacity) - 50));
    const std::string passphraseFile = files.write("pw.txt", text("pw\n"));
    const CliResult result =
        runInProcess({"hide", carrierPath, message, "-o", files.path("out.bmp"), "--passphrase-file", passphraseFile});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, toolErrors(message + " is " + std::to_string(capacity - 50) + " bytes, " +
                                     std::to_string(capacity + 6) + " once encrypted (56 bytes of header and tag); " +
                                     carrierPath + " can hold at most " + std::to_string(capacity) + "\n"));
    EXPECT_FALSE(fileExists(files.path("out.bmp")));
}

struct RefusedCase {
    std::string name;
    std::function<std::vector<std::string>(const PassphraseFiles&, const std::string& passphraseFile)> command;
    int exitCode;
    std::string err;  // "@" stands for the carrier or container
};

// clang-format off
const RefusedCase kRefused[] = {
    {"cutInCarrier", [](const PassphraseFiles& f, const std::string& pw) {
         // The carrier claims a shorter message: the container's end is lost.
         Bytes carrier = readFileBytes(f.hidden);
         writeField(&carrier[kHiddenLengthOffset], 2000 + 40);
         writeFileBytes(f.hidden, carrier);
         return std::vector<std::string>{"reveal", f.hidden, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "Wrong passphrase, or the encrypted message in @ is damaged or cut short\n"},
    {"countOutOfRange", [](const PassphraseFiles& f, const std::string& pw) {
         Bytes container = readFileBytes(f.container);
         writeContainerIterations(container.data(), 99999);
         writeFileBytes(f.container, container);
         return std::vector<std::string>{"decrypt", f.container, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "The encrypted message in @ is damaged: its iteration count, 99999, is outside 100000 to 100000000\n"},
    {"plainMessage", [](const PassphraseFiles& f, const std::string& pw) {
         return std::vector<std::string>{"decrypt", f.message, "-o", f.files.path("out"), "--passphrase-file", pw};
     }, 1, "@ holds no encrypted message: it does not start with VLMCENC1\n"},
    {"toStandardOutput", [](const PassphraseFiles& f, const std::string& pw) {
         return std::vector<std::string>{"reveal", f.hidden, "-o", "-", "--passphrase-file", pw};
     }, 1, "A decrypted file is released only once its end proves it intact, so it cannot be written to - as it "
           "comes; name a file with -o\n"},
    {"toADescriptor", [](const PassphraseFiles& f, const std::string& pw) {
         return std::vector<std::string>{"decrypt", f.container, "-o", "/dev/stdout", "--passphrase-file", pw};
     }, 1, "A decrypted file is released only once its end proves it intact, so it cannot be written to "
           "/dev/stdout as it comes; name a file with -o\n"},
};
// clang-format on

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, ExitsWithTheCauseAndLeavesNothing) {
    const RefusedCase& row = GetParam();
    PassphraseFiles f;
    const std::string passphraseFile = f.files.write("pw.txt", text("pw\n"));
    const auto args = row.command(f, passphraseFile);
    const auto before = f.files.entries();
    const CliResult result = runInProcess(args);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(result.err, toolErrors(filled(row.err, args[1])));
    EXPECT_TRUE(result.piped.empty());
    EXPECT_EQ(f.files.entries(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedTest, testing::ValuesIn(kRefused), rowName<RefusedCase>);

TEST(PassphraseTest, UsageErrors) {
    PassphraseFiles f;
    const std::string pw = f.files.write("pw.txt", text("pw\n"));
    // The decrypted file's type is not known before it is decrypted.
    EXPECT_EQ(runInProcess({"reveal", f.hidden, "-O", "--passphrase-file", pw}).exitCode, 2);
    EXPECT_EQ(
        runInProcess({"hide", f.carrier, f.message, "-o", "x.bmp", "--passphrase", "--passphrase-file", pw}).exitCode,
        2);
    // Never from an argument.
    EXPECT_EQ(runInProcess({"hide", f.carrier, f.message, "-o", "x.bmp", "--passphrase=pw"}).exitCode, 2);
    EXPECT_FALSE(fileExists("x.bmp"));
}

TEST(PassphraseTest, ProbeTellsAnEncryptedMessageAndItsCount) {
    PassphraseFiles f;
    const std::string plain = f.files.write("plain.bmp", withHiddenMessage(makeBmp({120, 100}), f.messageBytes()));
    const CliResult result = runInProcess({"probe", "--json", f.hidden, plain});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::getline(lines, line);
    const auto encrypted = nlohmann::json::parse(line);
    EXPECT_EQ(encrypted["encrypted"], true);
    EXPECT_EQ(encrypted["iterations"], kMinIterations);
    EXPECT_EQ(encrypted["hidden_type"], "application/x-velmic-encrypted");
    EXPECT_EQ(encrypted["hidden_extension"], "vlmc");
    std::getline(lines, line);
    const auto notEncrypted = nlohmann::json::parse(line);
    EXPECT_EQ(notEncrypted["encrypted"], false);
    EXPECT_TRUE(notEncrypted["iterations"].is_null());

    const CliResult readable = runInProcess({"probe", f.hidden});
    EXPECT_NE(readable.out.find("  Hidden file: Velmic encrypted message (application/x-velmic-encrypted, .vlmc)\n"
                                "  Encrypted with a passphrase (100000 PBKDF2 iterations); reveal --passphrase "
                                "recovers the original\n"),
              std::string::npos)
        << readable.out;
}

}  // namespace
}  // namespace velmic::test
