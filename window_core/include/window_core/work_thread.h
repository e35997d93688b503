// The window's long work (reading a carrier and its preview, hiding,
// recovering) runs here, away from the window's thread (job_runner.h), one
// piece at a time. Each result, and each report of progress, is handed to
// the window's thread through the poster, so the window keeps painting and
// answering while a file is read or written.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "codec/engine.h"
#include "window_core/job_runner.h"

namespace velmic {

// What a piece of work came to: its result, or the failure it raised.
template <typename Result>
class Settled {
public:
    static Settled of(const std::function<Result()>& work) {
        Settled settled;
        try {
            settled.m_result.emplace(work());
        } catch (...) {
            settled.m_failure = std::current_exception();
        }
        return settled;
    }

    // The result; a failure the work raised is raised again here, on the
    // thread that asks.
    const Result& get() const {
        if (m_failure) std::rethrow_exception(m_failure);
        return m_result.value();
    }

private:
    std::optional<Result> m_result;
    std::exception_ptr m_failure;
};

class WorkThread {
public:
    // Hands a job to the window's thread, to run there after every job
    // handed before it; callable from any thread.
    using Poster = std::function<void(std::function<void()>)>;
    // How a piece of work reports, on the window's thread: started when the
    // codec has opened its files and begins (its first progress report),
    // progressed with each change of a thousandth.
    struct Reports {
        std::function<void()> started;
        std::function<void(int permille)> progressed;
    };

    explicit WorkThread(Poster poster);
    // Cancels the work under way and waits for it to stop; a result not yet
    // handed over is dropped.
    ~WorkThread();
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    // From start() until its result has been handed over.
    bool busy() const { return m_busy; }

    // Runs work on the worker's thread, then hands what it came to to done
    // on the window's thread. Work must not touch anything the window's
    // thread uses meanwhile. One piece at a time: throws std::logic_error
    // while busy().
    template <typename Result>
    void start(std::function<Result()> work, std::function<void(const Settled<Result>&)> done) {
        begin();
        m_runner->run([this, work = std::move(work), done = std::move(done)] {
            auto settled = std::make_shared<const Settled<Result>>(Settled<Result>::of(work));
            handOver([settled, done] { done(*settled); });
        });
    }

    // A progress callback for the codec, called from the work; it returns
    // false once cancel() has been asked.
    ProgressCallback progressReporter(Reports reports);

    // Asks the work under way to stop at its next progress report. Work that
    // reports no progress runs to its end.
    void cancel() { m_cancelled = true; }

private:
    void begin();
    void handOver(std::function<void()> done);

    Poster m_poster;
    // Set on the window's thread only.
    bool m_busy = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_startReported{false};
    std::atomic<int> m_permille{-1};
    // Results handed over after the destructor began are dropped.
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);

    // Started last, once everything it uses exists.
    std::unique_ptr<JobRunner> m_runner;
};

}  // namespace velmic
