// Asking for a passphrase on the controlling terminal, with the echo off.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "cli/passphrase.h"

namespace velmic::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;
extern "C" void noteInterrupt(int) { interrupted = 1; }

// While the echo is off, Ctrl-C and the like cancel the question, so that
// the echo is always turned back on before the tool ends. The signals stay
// blocked except while waiting for a key: one that comes between the prompt
// and the wait is then held until the wait begins, not lost before it.
class InterruptingSignals {
public:
    InterruptingSignals() {
        interrupted = 0;
        sigset_t blocked;
        sigemptyset(&blocked);
        for (const int signal : kSignals) sigaddset(&blocked, signal);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_previousMask);
        struct sigaction action {};
        action.sa_handler = noteInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &m_previous[i]);
    }
    ~InterruptingSignals() {
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    InterruptingSignals(const InterruptingSignals&) = delete;
    InterruptingSignals& operator=(const InterruptingSignals&) = delete;

    // Waits until fd can be read, or a signal came: false for a signal or a
    // failed wait.
    bool waitReadable(int fd) const {
        struct pollfd wanted {};
        wanted.fd = fd;
        wanted.events = POLLIN;
        for (;;) {
            if (interrupted) return false;
            if (::ppoll(&wanted, 1, nullptr, &m_previousMask) >= 0) return true;
            if (errno != EINTR) return false;
        }
    }

private:
    static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> m_previous{};
    sigset_t m_previousMask{};
};

void writeText(int fd, const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(fd, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace

TerminalAnswer askOnProcessTerminal(const char* prompt) {
    TerminalAnswer answer;
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return answer;
    struct termios saved {};
    if (::tcgetattr(terminal, &saved) != 0) {
        ::close(terminal);
        return answer;
    }
    const InterruptingSignals signals;
    // Silent before the prompt shows, so that nothing typed after it is echoed.
    struct termios silent = saved;
    silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
    silent.c_lflag |= ICANON;
    ::tcsetattr(terminal, TCSAFLUSH, &silent);
    writeText(terminal, prompt);
    answer.status = TerminalAnswer::Status::Answered;
    for (;;) {
        std::uint8_t byte = 0;
        const ssize_t got = signals.waitReadable(terminal) ? ::read(terminal, &byte, 1) : -1;
        if (got < 0 && errno == EINTR && !interrupted) continue;
        if (got < 0) {
            answer.status = interrupted ? TerminalAnswer::Status::Cancelled : TerminalAnswer::Status::NoTerminal;
            break;
        }
        if (got == 0 || byte == '\n') break;
        // A longer line is read to its end, so that its rest is not taken as the next answer.
        if (!answer.text.append(byte)) answer.status = TerminalAnswer::Status::TooLong;
    }
    ::tcsetattr(terminal, TCSAFLUSH, &saved);
    writeText(terminal, "\n");
    ::close(terminal);
    if (answer.status != TerminalAnswer::Status::Answered) answer.text.truncate(0);
    return answer;
}

}  // namespace velmic::cli
