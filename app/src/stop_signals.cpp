/*
 * Passes stop requests into the Qt event loop: a notifier watches the wake handle, and its
 * activation leads to stopRequested.
 */
#include "app/stop_signals.h"

#include <QSocketNotifier>

#include "signals/stop_requests.h"

namespace velmic {

StopSignals::StopSignals(QObject* parent)
    : QObject(parent),
      m_requests(std::make_unique<StopRequests>()),
      m_notifier(
          std::make_unique<QSocketNotifier>(static_cast<qintptr>(m_requests->wakeHandle()), QSocketNotifier::Read)) {
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::hearRequest);
}

// Destroying the unique_ptr members needs their complete types, included here.
StopSignals::~StopSignals() = default;

void StopSignals::hearRequest() {
    m_requests->acknowledge();
    emit stopRequested(m_requests->request());
}

}  // namespace velmic
