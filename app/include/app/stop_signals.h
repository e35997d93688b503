// The requests from outside to stop (see signals/stop_requests.h) heard on
// the window's thread through the event loop, so the window can cancel its
// work and close as it does when the user closes it. A second request,
// while the first is still being acted on, ends the program at once,
// leaving no unfinished file.
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace velmic {

class StopRequests;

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
    void hearRequest();

    std::unique_ptr<StopRequests> m_requests;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace velmic
