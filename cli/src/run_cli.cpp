#include "velmic/cli/run_cli.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "velmic/cli/probe_command.h"
#include "velmic/cli/standard_output.h"
#include "velmic/cli/transfer_commands.h"
#include "velmic/outcome.h"
#include "velmic/system_file_system.h"

namespace velmic::cli {
namespace {

struct Arguments {
    std::vector<std::string> probeFiles;
    bool json = false;
    std::string carrier;
    std::string message;
    std::string output;
    bool force = false;
    bool quiet = false;
};

void addTransferOptions(CLI::App& command, Arguments& arguments, const std::string& outputHelp) {
    command.add_option("-o,--output", arguments.output, outputHelp)->required()->type_name("OUTPUT");
    command.add_flag("-f,--force", arguments.force, "Replace OUTPUT if it exists");
    command.add_flag("-q,--quiet", arguments.quiet, "Draw no progress bar");
}

// Help and version are answers (0); any other complaint of the parser is a usage error.
int parserExitCode(const CLI::App& app, const CLI::ParseError& error, const CliContext& context) {
    const int code = app.exit(error, context.out, context.err);
    return code == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitUsage;
}

}  // namespace

int runCli(int argc, const char* const* argv, const CliContext& context) {
    CLI::App app{"Hides any file inside a BMP picture and recovers it byte for byte.", "velmic-cli"};
    app.set_version_flag("--version", std::string("velmic-cli ") + VELMIC_VERSION);
    app.require_subcommand(1);

    Arguments arguments;
    CLI::App* probe = app.add_subcommand("probe", "Tell whether files are carriers, clean or cryptic");
    probe->add_flag("--json", arguments.json, "One JSON object per file and line");
    probe->add_option("FILE", arguments.probeFiles, "Files to examine")->required()->type_name("");

    CLI::App* hide = app.add_subcommand("hide", "Hide MESSAGE in a copy of CARRIER saved as OUTPUT");
    hide->add_option("CARRIER", arguments.carrier, "A BMP picture")->required()->type_name("");
    hide->add_option("MESSAGE", arguments.message, "Any file")->required()->type_name("");
    addTransferOptions(*hide, arguments, "The picture to write, - for standard output");

    CLI::App* reveal = app.add_subcommand("reveal", "Recover the file hidden in CARRIER as OUTPUT");
    reveal->add_option("CARRIER", arguments.carrier, "A BMP picture holding a message")->required()->type_name("");
    addTransferOptions(*reveal, arguments, "The file to write, - for standard output");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return parserExitCode(app, error, context);
    }

    SystemFileSystem systemFiles;
    FileSystem& files = context.files ? *context.files : systemFiles;
    int exitCode = kExitSuccess;
    if (probe->parsed()) {
        exitCode = runProbe(files, arguments.probeFiles,
                            arguments.json ? ProbeFormat::JsonLines : ProbeFormat::Readable, context.out, context.err);
    } else {
        StandardOutputFileSystem outputFiles(files, context.standardOutputFd);
        TransferSettings settings;
        settings.force = arguments.force;
        settings.showProgress = context.errIsTerminal && !arguments.quiet;
        settings.cancelRequested = context.cancelRequested;
        exitCode =
            hide->parsed()
                ? runHide(outputFiles, {arguments.carrier, arguments.message, arguments.output}, settings, context.err)
                : runReveal(outputFiles, {arguments.carrier, arguments.output}, settings, context.err);
    }
    // A report that never reached its reader is a failure, not a success.
    if (!context.out.flush()) {
        context.err << outcomeText(Outcome::of(OutcomeKind::CantWrite, kStandardOutputName)) << '\n';
        return kExitFailure;
    }
    return exitCode;
}

}  // namespace velmic::cli
