#include "files/leftover_names.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <utility>

namespace velmic {
namespace {

// A handler cannot reach an object, so the table is the process's own;
// each slot is claimed and released with one atomic step, which a signal
// arriving at any moment sees whole.
enum SlotState : int { kFree, kFilling, kRemembered };

struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;
    char entry[NAME_MAX + 1] = {};
};

// More than the outputs a process ever has under way at once.
constexpr int kSlots = 32;
Slot slots[kSlots];

}  // namespace

LeftoverName::LeftoverName(int folder, const std::string& entry) {
    if (entry.empty() || entry.size() > NAME_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        slots[i].folder = folder;
        std::memcpy(slots[i].entry, entry.c_str(), entry.size() + 1);
        slots[i].state.store(kRemembered);
        m_slot = i;
        return;
    }
}

LeftoverName::LeftoverName(LeftoverName&& other) noexcept : m_slot(std::exchange(other.m_slot, -1)) {}

LeftoverName& LeftoverName::operator=(LeftoverName&& other) noexcept {
    if (this != &other) {
        forget();
        m_slot = std::exchange(other.m_slot, -1);
    }
    return *this;
}

void LeftoverName::forget() {
    if (m_slot < 0) return;
    slots[m_slot].state.store(kFree);
    m_slot = -1;
}

void removeLeftoverNames() noexcept {
    const int savedErrno = errno;
    for (Slot& slot : slots) {
        int expected = kRemembered;
        // Taken for good: the process is about to end.
        if (slot.state.compare_exchange_strong(expected, kFilling)) ::unlinkat(slot.folder, slot.entry, 0);
    }
    errno = savedErrno;
}

}  // namespace velmic
