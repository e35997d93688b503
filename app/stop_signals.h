// The termination signals (SIGTERM, SIGINT, SIGHUP) heard on the window's
// thread. The handler only writes the signal's number into a pipe, which a
// socket notifier reads through the event loop, so the window can cancel
// its work and close as it does when the user closes it. A second signal,
// while the first is still being acted on, ends the program at once, as it
// would have without this.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace velmic {

class StopSignals final : public QObject {
    Q_OBJECT
public:
    // Only one may exist at a time.
    explicit StopSignals(QObject* parent = nullptr);
    // Restores the handlers that were there before.
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

signals:
    void stopRequested(int signalNumber);

private:
    void readSignals();

    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct Previous;
    std::unique_ptr<Previous> m_previous;
};

}  // namespace velmic
