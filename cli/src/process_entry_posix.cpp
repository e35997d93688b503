// The tool as a process: real streams, a real terminal test and signals.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "cli/passphrase.h"
#include "cli/run_cli.h"
#include "signals/stop_requests.h"

namespace velmic::cli {

// Ctrl-C, termination and a closed terminal let the codec cancel, which
// ends the run cleanly with its words; the unfinished output has no name, or
// a temporary one the codec removes. A second request removes it at once.
int runCliForProcess(int argc, const char* const* argv) {
    // Past a file-size limit a write then fails with an error the codec
    // reports, instead of the process being killed with its output half-made.
    ::signal(SIGXFSZ, SIG_IGN);
    const StopRequests requests;
    // The standard's own tie, stated: what was given to standard output goes
    // out before anything on standard error, so a pipe or terminal that shows
    // both shows them in order.
    std::cerr.tie(&std::cout);
    // A passphrase and the key made from it are in memory once one is read:
    // no core dump may hold them, and no other process of the user may read
    // this one's memory. It lasts to the end, since the cipher keeps the key.
    const auto guardSecrets = [] { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); };
    const CliContext context{std::cout,
                             std::cerr,
                             ::isatty(STDERR_FILENO) == 1,
                             STDOUT_FILENO,
                             nullptr,
                             [&requests] { return requests.requested(); },
                             askOnProcessTerminal,
                             guardSecrets};
    return runCli(argc, argv, context);
}

}  // namespace velmic::cli
