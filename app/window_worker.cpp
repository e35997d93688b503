#include "app/window_worker.h"

namespace velmic {

WindowWorker::WindowWorker(QObject* parent) : QObject(parent), m_inThread(std::make_unique<QObject>()) {
    m_thread.setObjectName(QStringLiteral("WindowWorker"));
    m_inThread->moveToThread(&m_thread);
    m_thread.start();
}

WindowWorker::~WindowWorker() {
    m_cancelled = true;
    m_thread.quit();
    m_thread.wait();
}

void WindowWorker::begin() {
    Q_ASSERT(!m_busy);
    m_busy = true;
    m_cancelled = false;
    m_startReported = false;
    m_permille = -1;
}

void WindowWorker::runInThread(std::function<void()> job) {
    QMetaObject::invokeMethod(m_inThread.get(), std::move(job), Qt::QueuedConnection);
}

// Posted from the worker's thread after every progress report of the same
// work, so the result always arrives last.
void WindowWorker::handOver(std::function<void()> done) {
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
            m_busy = false;
            done();
            if (!m_busy) emit idle();
        },
        Qt::QueuedConnection);
}

ProgressCallback WindowWorker::progressReporter() {
    return [this](std::int64_t done, std::int64_t total) {
        if (!m_startReported.exchange(true)) {
            QMetaObject::invokeMethod(
                this, [this] { emit started(); }, Qt::QueuedConnection);
        }
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
        // Only changes are posted: a large file reports thousands of blocks.
        if (m_permille.exchange(permille) != permille) {
            QMetaObject::invokeMethod(
                this, [this, permille] { emit progressed(permille); }, Qt::QueuedConnection);
        }
        return !m_cancelled;
    };
}

}  // namespace velmic
