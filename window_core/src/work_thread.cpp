#include "window_core/work_thread.h"

#include <stdexcept>

namespace velmic {

WorkThread::WorkThread(Poster poster) : m_poster(std::move(poster)), m_runner(startJobRunner()) {}

WorkThread::~WorkThread() {
    m_cancelled = true;
    *m_alive = false;
    m_runner.reset();
}

void WorkThread::begin() {
    // A second piece would take the first one's place, and its result
    // would come back to steps that wait for another.
    if (m_busy) throw std::logic_error("work started while other work is under way");
    m_busy = true;
    m_cancelled = false;
    m_startReported = false;
    m_permille = -1;
}

// Posted from the worker's thread after every progress report of the same
// work, so the result always arrives last.
void WorkThread::handOver(std::function<void()> done) {
    m_poster([this, alive = m_alive, done = std::move(done)] {
        if (!*alive) return;
        m_busy = false;
        done();
    });
}

ProgressCallback WorkThread::progressReporter(Reports reports) {
    auto shared = std::make_shared<const Reports>(std::move(reports));
    return [this, shared, alive = m_alive](std::int64_t done, std::int64_t total) {
        if (!m_startReported.exchange(true)) {
            m_poster([shared, alive] {
                if (*alive && shared->started) shared->started();
            });
        }
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        // Only changes are posted: a large file reports thousands of blocks.
        if (m_permille.exchange(permille) != permille) {
            m_poster([shared, alive, permille] {
                if (*alive && shared->progressed) shared->progressed(permille);
            });
        }
        return !m_cancelled;
    };
}

}  // namespace velmic
