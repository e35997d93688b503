#include "app/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace velmic {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's only ways out: a signal handler cannot reach an object.
int signalPipe = -1;
volatile std::sig_atomic_t stopPending = 0;

extern "C" void requestStop(int signalNumber) {
    if (stopPending) {
        // Asked twice: stop the hard way.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        return;
    }
    stopPending = 1;
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // The pipe has room: only the first signal writes into it.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

}  // namespace

struct StopSignals::Previous {
    struct sigaction actions[std::size(kStopSignals)]{};
};

StopSignals::StopSignals(QObject* parent) : QObject(parent), m_previous(std::make_unique<Previous>()) {
    if (signalPipe >= 0) throw std::logic_error("the stop signals are already heard");
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe for signals");
    signalPipe = m_pipe[1];
    stopPending = 0;
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::readSignals);

    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes carry on until the work hears of it
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &action, &m_previous->actions[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &m_previous->actions[i], nullptr);
    m_notifier.reset();
    signalPipe = -1;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void StopSignals::readSignals() {
    unsigned char byte = 0;
    while (::read(m_pipe[0], &byte, 1) == 1) emit stopRequested(byte);
}

}  // namespace velmic
