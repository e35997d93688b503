// The tool as a process: real streams, a real terminal test and signals.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "velmic/cli/run_cli.h"

namespace velmic::cli {
namespace {

// Set from the signal handler, read between blocks of work.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int signalNumber) {
    if (stopRequested) {
        // Asked twice: the work is not listening, so stop the hard way.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        return;
    }
    stopRequested = 1;
}

// Ctrl-C and termination let the codec cancel, which removes its unfinished
// output; dying at once would leave the temporary file beside the target.
class StopSignals {
public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // reads and writes carry on until the next check
        ::sigaction(SIGINT, &action, &m_previousInterrupt);
        ::sigaction(SIGTERM, &action, &m_previousTerminate);
    }
    ~StopSignals() {
        ::sigaction(SIGINT, &m_previousInterrupt, nullptr);
        ::sigaction(SIGTERM, &m_previousTerminate, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
};

}  // namespace

int runCliForProcess(int argc, const char* const* argv) {
    // Past a file-size limit a write then fails with an error the codec
    // reports, instead of the process being killed with its output half-made.
    ::signal(SIGXFSZ, SIG_IGN);
    const StopSignals signals;
    const CliContext context{std::cout,     std::cerr, ::isatty(STDERR_FILENO) == 1,
                             STDOUT_FILENO, nullptr,   [] { return stopRequested != 0; }};
    return runCli(argc, argv, context);
}

}  // namespace velmic::cli
