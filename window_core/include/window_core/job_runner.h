// Where the window's long work runs, one job at a time, away from the
// window's thread: a thread of its own on the desktop; in the browser, its
// own turns of the page's worker, between which the worker answers the
// page while the job waits for the browser to read or write a file.
#pragma once

#include <functional>
#include <memory>

namespace velmic {

class JobRunner {
public:
    // Waits for the job under way to end; one not yet begun is dropped.
    virtual ~JobRunner() = default;
    // Runs job once the one before it has ended.
    virtual void run(std::function<void()> job) = 0;
};

// The platform's runner, started.
std::unique_ptr<JobRunner> startJobRunner();

}  // namespace velmic
