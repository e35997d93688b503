// The desktop's runner: one thread that waits for a job, runs it, and waits
// for the next.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "window_core/job_runner.h"

namespace velmic {
namespace {

class ThreadRunner final : public JobRunner {
public:
    ThreadRunner() : m_thread([this] { loop(); }) {}

    ~ThreadRunner() override {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void run(std::function<void()> job) override {
        {
            const std::lock_guard lock(m_mutex);
            m_job = std::move(job);
        }
        m_wake.notify_all();
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || m_job; });
                if (m_stopping) return;
                job = std::exchange(m_job, nullptr);
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_stopping = false;
    // Started last, once everything it uses exists.
    std::thread m_thread;
};

}  // namespace

std::unique_ptr<JobRunner> startJobRunner() { return std::make_unique<ThreadRunner>(); }

}  // namespace velmic
