// The jobs other threads hand to a window's thread: kept in a locked queue
// and announced to the window with one private message, so that a job runs
// on the window's thread after every job posted before it. Once the window
// is gone, jobs posted after are dropped, and those still waiting with them.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace velmic {

class WindowJobs {
public:
    // The message that tells the window that jobs wait.
    static constexpr UINT kMessage = WM_APP + 1;

    // The window the jobs are announced to, once it exists.
    void attach(HWND window);
    // The window is gone: waiting jobs are dropped, later ones too.
    void detach();
    // Callable from any thread.
    void post(std::function<void()> job);
    // Runs the waiting jobs, in order; on the window's thread, on kMessage.
    // A job that opens a modal loop lets the jobs after it run in that loop.
    void runWaiting();

private:
    std::mutex m_mutex;
    HWND m_window = nullptr;
    bool m_announced = false;
    std::deque<std::function<void()>> m_waiting;

    // Tells the window that jobs wait, unless it has been told; under the lock.
    void announce();
};

}  // namespace velmic
