// Stop requests as POSIX signals.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>

#include "files/leftover_names.h"
#include "signals/stop_requests.h"

namespace velmic {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler's only ways out: a signal handler cannot reach an object.
volatile std::sig_atomic_t firstRequest = 0;
int wakePipe = -1;
bool listening = false;

extern "C" void requestStop(int signalNumber) {
    if (firstRequest != 0) {
        // Asked twice: the work is not listening, so stop the hard way,
        // leaving no unfinished file behind.
        removeLeftoverNames();
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        return;
    }
    firstRequest = signalNumber;
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // The pipe has room: only the first request writes into it.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

struct StopRequests::Listening {
    int pipe[2] = {-1, -1};
    struct sigaction previous[std::size(kStopSignals)]{};
};

StopRequests::StopRequests() : m_listening(std::make_unique<Listening>()) {
    if (listening) throw std::logic_error("stop requests are already heard");
    if (::pipe2(m_listening->pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot make a pipe for stop requests");
    listening = true;
    wakePipe = m_listening->pipe[1];
    firstRequest = 0;

    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes carry on until the work hears of it
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &action, &m_listening->previous[i]);
}

StopRequests::~StopRequests() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &m_listening->previous[i], nullptr);
    wakePipe = -1;
    listening = false;
    ::close(m_listening->pipe[0]);
    ::close(m_listening->pipe[1]);
}

bool StopRequests::requested() const { return firstRequest != 0; }

int StopRequests::request() const { return firstRequest; }

std::intptr_t StopRequests::wakeHandle() const { return m_listening->pipe[0]; }

void StopRequests::acknowledge() {
    unsigned char byte = 0;
    while (::read(m_listening->pipe[0], &byte, 1) == 1) {
    }
}

}  // namespace velmic
