// The caller's progress callback, remembering what it was last told, so
// that a long step that moves no bytes (deriving a key) can still ask it
// whether to go on without telling it anything new.
#pragma once

#include <cstdint>
#include <functional>

#include "codec/progress.h"

namespace velmic::detail {

class RememberedProgress {
public:
    explicit RememberedProgress(const ProgressCallback& callback) : m_callback(callback) {}
    RememberedProgress(const RememberedProgress&) = delete;
    RememberedProgress& operator=(const RememberedProgress&) = delete;

    // What to hand on to the work in the caller's place.
    ProgressCallback callback() {
        return [this](std::int64_t done, std::int64_t total) {
            m_done = done;
            m_total = total;
            return !m_callback || m_callback(done, total);
        };
    }
    // The last report again: false when the caller asks to stop.
    bool stillWanted() const { return !m_callback || m_callback(m_done, m_total); }
    std::function<bool()> stillWantedCheck() const {
        return [this] { return stillWanted(); };
    }

private:
    const ProgressCallback& m_callback;
    std::int64_t m_done = 0;
    std::int64_t m_total = 0;
};

}  // namespace velmic::detail
