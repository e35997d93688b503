// The browser's runner: the page has no threads (they would need a
// cross-origin isolated page), so each job runs in a turn of its own of the
// page's worker. While the job waits for the browser to read or write, the
// worker answers the page, and the window's rules run in between.
#include <emscripten.h>

#include <utility>

#include "window_core/job_runner.h"

extern "C" {
// The worker runs the runner's job in a turn of the work's
// (velmic_run_job), after the one under way, if any, has ended.
void velmic_page_job_ready(void* runner);
// The runner is gone: a turn not yet begun is not taken.
void velmic_page_runner_gone(void* runner);
}

namespace velmic {
namespace {

class PageRunner final : public JobRunner {
public:
    // A job under way, waiting on the browser, cannot be waited for here:
    // the page's window lives as long as its worker, so this never happens.
    ~PageRunner() override { velmic_page_runner_gone(this); }

    void run(std::function<void()> job) override {
        m_job = std::move(job);
        velmic_page_job_ready(this);
    }

    void runJob() {
        if (std::function<void()> job = std::exchange(m_job, nullptr)) job();
    }

private:
    std::function<void()> m_job;
};

}  // namespace

std::unique_ptr<JobRunner> startJobRunner() { return std::make_unique<PageRunner>(); }

}  // namespace velmic

extern "C" EMSCRIPTEN_KEEPALIVE void velmic_run_job(void* runner) {
    static_cast<velmic::PageRunner*>(runner)->runJob();
}
