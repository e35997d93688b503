// The window's long work (reading a carrier and its preview, hiding,
// recovering) runs here, on a thread of its own, one piece at a time. Each
// result comes back to the window's thread through its event loop, so the
// window keeps painting and answering while a file is read or written.
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "velmic/engine.h"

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

class WindowWorker final : public QObject {
    Q_OBJECT
public:
    explicit WindowWorker(QObject* parent = nullptr);
    // Cancels the work under way and waits for it to stop; a result not yet
    // handed over is dropped.
    ~WindowWorker() override;
    WindowWorker(const WindowWorker&) = delete;
    WindowWorker& operator=(const WindowWorker&) = delete;

    // From start() until its result has been handed over.
    bool busy() const { return m_busy; }

    // Runs work on the worker's thread, then hands what it came to to done
    // on this object's thread. Work must not touch anything the window's
    // thread uses meanwhile. One piece at a time: not while busy().
    template <typename Result>
    void start(std::function<Result()> work, std::function<void(const Settled<Result>&)> done) {
        begin();
        runInThread([this, work = std::move(work), done = std::move(done)] {
            auto settled = std::make_shared<const Settled<Result>>(Settled<Result>::of(work));
            handOver([settled, done] { done(*settled); });
        });
    }

    // A progress callback for the codec, called from the work: the first
    // call reports started(), every change of a thousandth progressed().
    // It returns false once cancel() has been asked.
    ProgressCallback progressReporter();

    // Asks the work under way to stop at its next progress report. Work that
    // reports no progress runs to its end.
    void cancel() { m_cancelled = true; }

signals:
    // The codec has opened its files and begins: its first progress report.
    void started();
    // How far the work has got, in thousandths of the whole.
    void progressed(int permille);
    // A result was handed over, and no further work was started from it.
    void idle();

private:
    void begin();
    void runInThread(std::function<void()> job);
    void handOver(std::function<void()> done);

    QThread m_thread;
    std::unique_ptr<QObject> m_inThread;  // lives on m_thread, receives the jobs
    bool m_busy = false;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_startReported{false};
    std::atomic<int> m_permille{-1};
};

}  // namespace velmic
