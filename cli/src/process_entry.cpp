// The tool as a process: real streams, a real terminal test and signals.
#include <signal.h>
#include <unistd.h>

#include <array>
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

// Ctrl-C, termination and a closed terminal let the codec cancel, which
// ends the run cleanly with its words; the unfinished output has no name, or
// a temporary one the codec removes.
class StopSignals {
public:
    StopSignals() {
        struct sigaction action {};
        action.sa_handler = requestStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // reads and writes carry on until the next check
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &m_previous[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
};

}  // namespace

int runCliForProcess(int argc, const char* const* argv) {
    // Past a file-size limit a write then fails with an error the codec
    // reports, instead of the process being killed with its output half-made.
    ::signal(SIGXFSZ, SIG_IGN);
    const StopSignals signals;
    const CliContext context{std::cout,           std::cerr, ::isatty(STDERR_FILENO) == 1,
                             STDOUT_FILENO,       nullptr,   [] { return stopRequested != 0; },
                             askOnProcessTerminal};
    return runCli(argc, argv, context);
}

}  // namespace velmic::cli
