// The command-line tool as a function: arguments in, exit code out, with
// every channel to the outside passed in so that tests can run it in process.
#pragma once

#include <functional>
#include <iosfwd>

#include "cli/exit_codes.h"
#include "cli/passphrase.h"
#include "files/file_io.h"

namespace velmic::cli {

struct CliContext {
    std::ostream& out;  // reports, help, version
    std::ostream& err;  // reasons for failure and the progress bar
    // Whether err is shown on a terminal: only then is a progress bar drawn.
    bool errIsTerminal = false;
    // Where an output named "-" goes.
    int standardOutputFd = 1;
    // The files worked on; the operating system's when null.
    FileSystem* files = nullptr;
    // Polled while a carrier is worked on; true stops the work without output.
    std::function<bool()> cancelRequested;
    // Asks for a passphrase on the terminal; none: there is no terminal.
    AskOnTerminal askPassphrase;
    // Called before a passphrase is read: from then on the process keeps
    // what it holds out of core dumps and other users' debuggers.
    std::function<void()> guardSecrets;
};

int runCli(int argc, const char* const* argv, const CliContext& context);

// runCli over the process's own standard streams, with Ctrl-C and termination
// requests turned into a clean stop that leaves no partial output behind.
int runCliForProcess(int argc, const char* const* argv);

}  // namespace velmic::cli
