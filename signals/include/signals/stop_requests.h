// Requests from outside to stop: Ctrl-C, termination and a closed terminal
// (SIGINT, SIGTERM and SIGHUP on POSIX; the console's Ctrl-C, Ctrl-Break and
// close, logoff and shutdown events on Windows). The first request is noted
// for the work to act on; a second, while the first is still being acted on,
// removes the files this process has not finished (see leftover_names.h) and
// ends the process at once, as it would have ended without this. Windows
// ends a process itself once its console closes: the work then has a few
// seconds to stop, and what it has not finished by then is removed. The
// logoff and shutdown events reach services only; Windows ends a user's
// programs at logoff and shutdown without them.
#pragma once

#include <cstdint>
#include <memory>

namespace velmic {

class StopRequests {
public:
    // Listens from now on. Only one may exist at a time; throws
    // std::logic_error for a second and std::runtime_error when the system
    // will not let it listen.
    StopRequests();
    // Puts back what listened before.
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // Whether a stop was requested; safe on any thread.
    bool requested() const;
    // The first request as a signal number: the signal itself on POSIX; on
    // Windows SIGINT for Ctrl-C, SIGBREAK for Ctrl-Break and SIGTERM for a
    // closed console, a logoff or a shutdown. 0 while there is none.
    int request() const;
    // What an event loop can wait on to hear of the first request: a
    // descriptor that becomes readable on POSIX, an event handle on Windows.
    // Once woken, call acknowledge() so that it does not wake again.
    std::intptr_t wakeHandle() const;
    void acknowledge();

private:
    struct Listening;
    std::unique_ptr<Listening> m_listening;
};

}  // namespace velmic
