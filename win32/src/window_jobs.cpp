#include "win32/window_jobs.h"

#include <utility>

namespace velmic {

void WindowJobs::attach(HWND window) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_window = window;
}

void WindowJobs::detach() {
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_window = nullptr;
        dropped.swap(m_waiting);
    }
    // Destroyed outside the lock: a job's captures may post in turn.
}

void WindowJobs::announce() {
    if (!m_announced && m_window != nullptr) {
        m_announced = PostMessageW(m_window, kMessage, 0, 0) != FALSE;
    }
}

void WindowJobs::post(std::function<void()> job) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_window == nullptr) return;
    m_waiting.push_back(std::move(job));
    announce();
}

void WindowJobs::runWaiting() {
    for (;;) {
        std::function<void()> job;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_announced = false;
            if (m_waiting.empty()) return;
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
            // Should the job open a modal loop, the jobs after it run there,
            // still in order, taken one at a time from the same queue.
            if (!m_waiting.empty()) announce();
        }
        job();
    }
}

}  // namespace velmic
