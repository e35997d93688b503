/*
 * Turns one command line into an exit code. runCli describes the commands to CLI11, whose options
 * write straight into one Arguments object, then hands a parsed probe to runProbe and the other
 * commands to runFileCommand, which gets any passphrase before it starts the work. A parse that
 * ends early, for help as well as for a mistake, goes through parserExitCode instead. Results go
 * to the context's output stream and complaints to its error stream. The output is flushed before
 * the exit code is settled, since a failed flush changes it.
 */
#include "cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/output_by_type.h"
#include "cli/passphrase.h"
#include "cli/probe_command.h"
#include "cli/standard_output.h"
#include "cli/transfer_commands.h"
#include "codec/outcome.h"
#include "files/system_file_system.h"
#include "help_formatter.h"
#include "windows/home_page.h"

namespace velmic::cli {
namespace {

// One object serves all the commands: a run has only one of them, so options of different commands
// may write to the same field.
struct Arguments {
    std::vector<std::string> probeFiles;
    bool json = false;
    std::string carrier;
    // Also holds the FILE of encrypt and decrypt, which take no carrier.
    std::string message;
    std::string output;
    bool outputByType = false;
    bool force = false;
    bool sync = false;
    bool quiet = false;
    bool askPassphrase = false;
    // Empty means no file was named; a passphrase that is needed is then asked for on the
    // terminal.
    std::string passphraseFile;
};

// The commands other than probe, once parsed.
struct Commands {
    CLI::App* hide;
    CLI::App* reveal;
    CLI::App* encrypt;
    CLI::App* decrypt;
};

// The options bind to the fields by reference, so arguments must still exist when the command line
// is parsed.
void addTransferOptions(CLI::App& command, Arguments& arguments, const char* quietHelp = texts::kQuietHelp) {
    command.add_flag("-f,--force", arguments.force, texts::kForceHelp);
    command.add_flag("--sync", arguments.sync, texts::kSyncHelp);
    command.add_flag("-q,--quiet", arguments.quiet, quietHelp);
}

// --passphrase and --passphrase-file, one or the other.
std::pair<CLI::Option*, CLI::Option*> addPassphraseOptions(CLI::App& command, Arguments& arguments,
                                                           const char* askHelp) {
    CLI::Option* ask = command.add_flag("--passphrase", arguments.askPassphrase, askHelp);
    CLI::Option* file = command.add_option("--passphrase-file", arguments.passphraseFile, texts::kPassphraseFileHelp);
    file->type_name("FILE");
    // CLI11 makes the exclusion mutual, so the order of the two on the command line does not
    // matter.
    ask->excludes(file);
    // Returned so that reveal can bar both from use with -O.
    return {ask, file};
}

// A report that never reached its reader is a failure, not a success; a
// stream over a descriptor leaves the system's reason in errno, which the
// caller clears before the writes that may fail.
bool reportWritten(const CliContext& context) {
    // The stream's state is tested after the flush, so a write that failed earlier counts too,
    // even if nothing is left to flush.
    if (context.out.flush()) return true;
    // With errno still 0 the stream failed without a system reason, and the message is made from
    // an empty one.
    const SystemError cause = errno != 0 ? lastSystemError() : SystemError{};
    context.err << errorLine(failureText(Outcome::of(OutcomeKind::CantWrite, kStandardOutputName, cause)));
    return false;
}

// What the parser could not place, named as the user wrote it: the first
// argument no command or option took.
std::string usageWords(const CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv) {
    // Collected from the subcommands too, so that a stray argument after a command is found.
    const std::vector<std::string> unplaced = app.remaining(true);
    // argv gives the user's own order and spelling; index 0 is skipped as the program's name.
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (std::find(unplaced.begin(), unplaced.end(), argument) == unplaced.end()) continue;
        // A lone "-" is not taken for an option. Of an option only the part before "=" is named:
        // "--colour=red" is reported as "--colour".
        if (argument.size() > 1 && argument[0] == '-')
            return fillIn(texts::kUnknownOption, {shownName(argument.substr(0, argument.find('=')))});
        // In "velmic-cli foo" the word foo is an unknown command; in "velmic-cli hide a b c" the c
        // is one argument too many.
        const bool commandGiven = !app.get_subcommands().empty();
        return fillIn(commandGiven ? texts::kUnexpectedArgument : texts::kUnknownCommand, {shownName(argument)});
    }
    // Each argument found a place, so the fault lies elsewhere: no command was given, or the
    // parser's own message tells what is wrong.
    if (app.get_subcommands().empty()) return texts::kNoCommand;
    return shownName(error.what());
}

// Help and version are answers (0) once written; any other complaint of the
// parser is a usage error, named on one line with the way to the help.
int parserExitCode(const CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv,
                   const CliContext& context) {
    // CLI11 ends the parse with an exception for help and version as well, and marks those with
    // the exit code of a success.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        errno = 0;
        app.exit(error, context.out, context.err);
        return reportWritten(context) ? kExitSuccess : kExitFailure;
    }
    context.err << errorLine(usageWords(app, error, argc, argv)) << texts::kTryHelp << '\n';
    return kExitUsage;
}

// reveal -O: the name chosen goes to the output stream once the file is
// written, for the user or a script to find it.
int revealByType(FileSystem& files, const std::string& carrier, const TransferSettings& settings,
                 const CliContext& context) {
    const OutputByType output = outputNameByType(files, carrier);
    // A refusal ends the command before runReveal is called, so no output is begun.
    if (!output.refusal.empty()) {
        context.err << errorLine(output.refusal);
        return kExitFailure;
    }
    const int exitCode = runReveal(files, {carrier, output.name}, settings, context.err);
    // The name may still sit in the stream's buffer: the last flush in runCli turns this success
    // into a failure if it cannot be delivered.
    if (exitCode == kExitSuccess) context.out << shownName(output.name) << '\n';
    return exitCode;
}

// hide, reveal, encrypt and decrypt: the passphrase first, when one is
// needed, then the work.
int runFileCommand(FileSystem& files, const Arguments& arguments, const Commands& commands, const CliContext& context) {
    const bool withPassphrase = arguments.askPassphrase || !arguments.passphraseFile.empty();
    // encrypt needs a passphrase even without an option for it, hide only with one; decrypt and
    // reveal pair up the same way. At most one of the two flags is true, and a plain hide or
    // reveal leaves both false.
    const bool encrypting = commands.encrypt->parsed() || (commands.hide->parsed() && withPassphrase);
    const bool decrypting = commands.decrypt->parsed() || (commands.reveal->parsed() && withPassphrase);
    // Declared outside the block below because the encryption and the requests point into it until
    // the work is done.
    std::optional<SecretBytes> passphrase;
    if (encrypting || decrypting) {
        // Must come before the passphrase is read, or it would be in memory unguarded for a while.
        // The function is empty where the platform's entry point has no such guard to offer.
        if (context.guardSecrets) context.guardSecrets();
        PassphraseResult given = arguments.passphraseFile.empty()
                                     ? passphraseFromTerminal(context.askPassphrase, encrypting)
                                     : passphraseFromFile(files, arguments.passphraseFile);
        // A warning alone does not stop the run; only a missing passphrase does.
        if (!given.warning.empty()) context.err << given.warning << '\n';
        if (!given.passphrase) {
            context.err << errorLine(given.refusal);
            return kExitFailure;
        }
        passphrase = std::move(given.passphrase);
    }
    // The codec spends the passphrase: it is wiped as soon as the key is derived.
    const Encryption encryption{passphrase ? &*passphrase : nullptr};

    StandardOutputFileSystem outputFiles(files, context.standardOutputFd);
    TransferSettings settings;
    settings.force = arguments.force;
    settings.sync = arguments.sync;
    // The bar redraws itself with carriage returns, which would only clutter a log or a pipe.
    settings.showProgress = context.errIsTerminal && !arguments.quiet;
    settings.warn = !arguments.quiet;
    settings.cancelRequested = context.cancelRequested;
    // A lambda, so that each branch can return its own result and still pass the check for a
    // half-sent stream below.
    const int exitCode = [&] {
        if (commands.hide->parsed()) {
            HideRequest request{arguments.carrier, arguments.message, arguments.output};
            if (encrypting) request.encryption = &encryption;
            return runHide(outputFiles, request, settings, context.err);
        }
        if (commands.reveal->parsed()) {
            // No passphrase is dropped here: the parser refuses -O together with either passphrase
            // option.
            if (arguments.outputByType) return revealByType(files, arguments.carrier, settings, context);
            RecoverRequest request{arguments.carrier, arguments.output};
            if (decrypting) request.decryptWith = &*passphrase;
            return runReveal(outputFiles, request, settings, context.err);
        }
        const CipherFileRequest request{arguments.message, arguments.output};
        if (encrypting) return runEncrypt(outputFiles, request, encryption, settings, context.err);
        // Only decrypt is left. It has set decrypting, so the passphrase is there to dereference:
        // without one the function has already returned.
        return runDecrypt(outputFiles, request, *passphrase, settings, context.err);
    }();
    // What went down a pipe before a failure cannot be taken back: say so.
    if (exitCode == kExitFailure && outputFiles.streamedBytes() > 0) {
        const std::string where = isStandardOutputName(arguments.output) ? std::string(texts::kStandardOutputWords)
                                                                         : shownName(arguments.output);
        // A reveal with a passphrase counts as decrypting too and gets the same words as decrypt.
        context.err << errorLine(fillIn(decrypting ? texts::kDecryptedStreamIncomplete : texts::kStreamIncomplete,
                                        {where, std::to_string(outputFiles.streamedBytes())}));
    }
    return exitCode;
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliContext& context) {
    CLI::App app{texts::kToolSummary, "velmic-cli"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", fillIn(texts::kVersion, {VELMIC_VERSION, VELMIC_COPYRIGHT}));
    // Exactly one command: none is an error, and so is a second.
    app.require_subcommand(1);
    app.footer(std::string(texts::kToolFooter) + "\n\n" + fillIn(texts::kHomePageLine, {homePageAddress()}));

    Arguments arguments;
    CLI::App* probe = app.add_subcommand("probe", texts::kProbeSummary);
    probe->add_flag("--json", arguments.json, texts::kJsonHelp);
    probe->add_option("FILE", arguments.probeFiles, texts::kProbeFilesHelp)->required()->type_name("");

    CLI::App* hide = app.add_subcommand("hide", texts::kHideSummary);
    hide->add_option("CARRIER", arguments.carrier, texts::kHideCarrierHelp)->required()->type_name("");
    hide->add_option("MESSAGE", arguments.message, texts::kMessageHelp)->required()->type_name("");
    hide->add_option("-o,--output", arguments.output, texts::kHideOutputHelp)->required()->type_name("OUTPUT");
    addTransferOptions(*hide, arguments, texts::kHideQuietHelp);
    addPassphraseOptions(*hide, arguments, texts::kHidePassphraseHelp);

    CLI::App* reveal = app.add_subcommand("reveal", texts::kRevealSummary);
    reveal->add_option("CARRIER", arguments.carrier, texts::kRevealCarrierHelp)->required()->type_name("");
    // A name given, or one made from the carrier's name and the hidden file's type.
    auto* revealOutput = reveal->add_option_group(texts::kRevealOutputGroup, texts::kRevealOutputGroupHelp);
    revealOutput->add_option("-o,--output", arguments.output, texts::kRevealOutputHelp)->type_name("OUTPUT");
    CLI::Option* byType =
        revealOutput->add_flag("-O,--output-by-type", arguments.outputByType, texts::kOutputByTypeHelp);
    // Exactly one of -o and -O. Only the group's own options are counted, so those added to reveal
    // itself below do not affect the rule.
    revealOutput->require_option(1);
    addTransferOptions(*reveal, arguments);
    const auto revealPassphrase = addPassphraseOptions(*reveal, arguments, texts::kRevealPassphraseHelp);
    // The decrypted file's type is known only once it is decrypted.
    byType->excludes(revealPassphrase.first)->excludes(revealPassphrase.second);

    CLI::App* encrypt = app.add_subcommand("encrypt", texts::kEncryptSummary);
    encrypt->add_option("FILE", arguments.message, texts::kEncryptFileHelp)->required()->type_name("");
    encrypt->add_option("-o,--output", arguments.output, texts::kEncryptOutputHelp)->required()->type_name("OUTPUT");
    addTransferOptions(*encrypt, arguments);
    addPassphraseOptions(*encrypt, arguments, texts::kEncryptPassphraseHelp);

    CLI::App* decrypt = app.add_subcommand("decrypt", texts::kDecryptSummary);
    decrypt->add_option("FILE", arguments.message, texts::kDecryptFileHelp)->required()->type_name("");
    decrypt->add_option("-o,--output", arguments.output, texts::kDecryptOutputHelp)->required()->type_name("OUTPUT");
    addTransferOptions(*decrypt, arguments);
    addPassphraseOptions(*decrypt, arguments, texts::kDecryptPassphraseHelp);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return parserExitCode(app, error, argc, argv, context);
    }

    SystemFileSystem systemFiles;
    // Without a file system in the context the real one is used; it lives in this function, so the
    // reference holds until the run ends.
    FileSystem& files = context.files ? *context.files : systemFiles;
    int exitCode = kExitSuccess;
    if (probe->parsed()) {
        exitCode = runProbe(files, arguments.probeFiles,
                            arguments.json ? ProbeFormat::JsonLines : ProbeFormat::Readable, context.out, context.err);
    } else {
        exitCode = runFileCommand(files, arguments, {hide, reveal, encrypt, decrypt}, context);
    }
    // Only the last writes are still buffered; errno is the flush's own.
    errno = 0;
    // An output that could not be delivered overrides the command's own result: a probe that went
    // well but wrote to a full disk ends with kExitFailure.
    return reportWritten(context) ? exitCode : kExitFailure;
}

}  // namespace velmic::cli
