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

void writeText(int fd, const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t written = ::write(fd, text, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// What the signal handlers need, set before they are installed: a handler
// cannot reach an object.
volatile std::sig_atomic_t interrupted = 0;
int silencedTerminal = -1;
struct termios echoing {};
struct termios silent {};
const char* shownPrompt = "";

extern "C" void noteInterrupt(int) { interrupted = 1; }

// Continued after any stop: silent again, whatever the shell made of the
// terminal meanwhile.
extern "C" void resume(int) {
    const int savedErrno = errno;
    ::tcsetattr(silencedTerminal, TCSANOW, &silent);
    errno = savedErrno;
}

// Ctrl-Z: the echo back on before the tool stops, as the shell that takes
// the terminal over expects it; once continued, silent again and the
// question shown again, since the shell has written over it. (A stop the
// system discards, as it does for a program no shell controls, ends here
// at once.)
extern "C" void suspend(int) {
    const int savedErrno = errno;
    ::tcsetattr(silencedTerminal, TCSANOW, &echoing);
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stop, &ours);
    sigset_t suspending;
    sigemptyset(&suspending);
    sigaddset(&suspending, SIGTSTP);
    sigset_t before;
    ::pthread_sigmask(SIG_UNBLOCK, &suspending, &before);
    ::raise(SIGTSTP);  // stops here until continued
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(SIGTSTP, &ours, nullptr);
    ::tcsetattr(silencedTerminal, TCSANOW, &silent);
    writeText(silencedTerminal, "\n");
    writeText(silencedTerminal, shownPrompt);
    errno = savedErrno;
}

// While the echo is off, Ctrl-C, Ctrl-\ and the like cancel the question,
// so that the echo is always turned back on before the tool ends, and a
// stop turns it on until the tool is continued. The signals stay blocked
// except while waiting for a key: one that comes between the prompt and
// the wait is then held until the wait begins, not lost before it.
class SilencedTerminal {
public:
    SilencedTerminal(int terminal, const struct termios& saved, const char* prompt) {
        interrupted = 0;
        silencedTerminal = terminal;
        echoing = saved;
        silent = saved;
        silent.c_lflag &= static_cast<tcflag_t>(~ECHO);
        silent.c_lflag |= ICANON;
        shownPrompt = prompt;

        sigset_t blocked;
        sigemptyset(&blocked);
        for (const Handled& handled : kHandled) sigaddset(&blocked, handled.signal);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &m_previousMask);
        for (std::size_t i = 0; i < kHandled.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = kHandled[i].handler;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            ::sigaction(kHandled[i].signal, &action, &m_previous[i]);
        }
        // Silent before the prompt shows, so that nothing typed after it is echoed.
        ::tcsetattr(terminal, TCSAFLUSH, &silent);
        writeText(terminal, prompt);
    }
    // Echoing again, then the handlers that were there before, and only
    // then the signals unblocked: one still held goes to those.
    ~SilencedTerminal() {
        ::tcsetattr(silencedTerminal, TCSAFLUSH, &echoing);
        writeText(silencedTerminal, "\n");
        for (std::size_t i = 0; i < kHandled.size(); ++i) ::sigaction(kHandled[i].signal, &m_previous[i], nullptr);
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        silencedTerminal = -1;
    }
    SilencedTerminal(const SilencedTerminal&) = delete;
    SilencedTerminal& operator=(const SilencedTerminal&) = delete;

    // Waits until fd can be read, or a signal came: false for a signal that
    // cancels or a failed wait.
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
    struct Handled {
        int signal;
        void (*handler)(int);
    };
    static constexpr std::array<Handled, 6> kHandled{{{SIGINT, noteInterrupt},
                                                      {SIGTERM, noteInterrupt},
                                                      {SIGHUP, noteInterrupt},
                                                      {SIGQUIT, noteInterrupt},
                                                      {SIGTSTP, suspend},
                                                      {SIGCONT, resume}}};
    std::array<struct sigaction, kHandled.size()> m_previous{};
    sigset_t m_previousMask{};
};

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
    {
        const SilencedTerminal silenced(terminal, saved, prompt);
        answer.status = TerminalAnswer::Status::Answered;
        for (;;) {
            std::uint8_t byte = 0;
            const ssize_t got = silenced.waitReadable(terminal) ? ::read(terminal, &byte, 1) : -1;
            if (got < 0 && errno == EINTR && !interrupted) continue;
            if (got < 0) {
                answer.status = interrupted ? TerminalAnswer::Status::Cancelled : TerminalAnswer::Status::NoTerminal;
                break;
            }
            if (got == 0 || byte == '\n') break;
            // A longer line is read to its end, so that its rest is not taken as the next answer.
            if (!answer.text.append(byte)) answer.status = TerminalAnswer::Status::TooLong;
        }
    }
    ::close(terminal);
    if (answer.status != TerminalAnswer::Status::Answered) answer.text.truncate(0);
    return answer;
}

}  // namespace velmic::cli
