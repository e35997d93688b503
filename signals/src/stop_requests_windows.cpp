// Stop requests as the console's events.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <stdexcept>

#include "files/leftover_names.h"
#include "signals/stop_requests.h"

namespace velmic {
namespace {

// How Windows ends a process on Ctrl-C when nothing handles it.
constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// How long the handler of a closing console, a logoff or a shutdown holds
// the process for its work to stop: Windows ends it once the handler
// returns, and gives it 5 seconds at most after a console closes.
constexpr DWORD kClosingGrace = 4000;

// The handler runs on a thread of its own that Windows starts for each
// event, and cannot reach an object. The events are the process's for
// good, so that a handler still running never meets a closed handle.
std::atomic<int> firstRequest{0};
std::atomic<bool> listening{false};
HANDLE wakeEvent = nullptr;      // set by the first request, until acknowledged
HANDLE finishedEvent = nullptr;  // set once nothing listens any more: the work is over

// The signal a console event stands for, as request() tells it.
int signalFor(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM;  // the console closes, the user logs off, Windows shuts down
    }
}

BOOL WINAPI requestStop(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT &&
        event != CTRL_SHUTDOWN_EVENT)
        return FALSE;
    int none = 0;
    if (!firstRequest.compare_exchange_strong(none, signalFor(event))) {
        // Asked twice: the work is not listening, so stop the hard way,
        // leaving no unfinished file behind.
        removeLeftoverNames();
        ::TerminateProcess(::GetCurrentProcess(), kControlCExit);
        return TRUE;
    }
    ::SetEvent(wakeEvent);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // Windows ends the process as this returns: the work has until then to
    // stop, and what it has not finished by then goes with it.
    if (::WaitForSingleObject(finishedEvent, kClosingGrace) != WAIT_OBJECT_0) {
        removeLeftoverNames();
        ::TerminateProcess(::GetCurrentProcess(), kControlCExit);
    }
    return TRUE;
}

}  // namespace

struct StopRequests::Listening {};

StopRequests::StopRequests() : m_listening(std::make_unique<Listening>()) {
    if (listening.exchange(true)) throw std::logic_error("stop requests are already heard");
    if (wakeEvent == nullptr) wakeEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (finishedEvent == nullptr) finishedEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (wakeEvent == nullptr || finishedEvent == nullptr) {
        listening = false;
        throw std::runtime_error("cannot make an event for stop requests");
    }
    ::ResetEvent(wakeEvent);
    ::ResetEvent(finishedEvent);
    firstRequest = 0;
    if (!::SetConsoleCtrlHandler(requestStop, TRUE)) {
        listening = false;
        throw std::runtime_error("cannot hear the console's stop requests");
    }
}

StopRequests::~StopRequests() {
    ::SetConsoleCtrlHandler(requestStop, FALSE);
    ::SetEvent(finishedEvent);
    listening = false;
}

bool StopRequests::requested() const { return firstRequest != 0; }

int StopRequests::request() const { return firstRequest; }

std::intptr_t StopRequests::wakeHandle() const { return reinterpret_cast<std::intptr_t>(wakeEvent); }

void StopRequests::acknowledge() { ::ResetEvent(wakeEvent); }

}  // namespace velmic
