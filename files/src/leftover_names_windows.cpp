#include <windows.h>

#include <map>
#include <mutex>
#include <utility>

#include "files/leftover_names.h"

namespace velmic {
namespace {

// The process's own table: stop requests reach it from another thread.
struct Remembered {
    std::mutex lock;
    std::map<int, std::wstring> paths;
    int nextSlot = 0;
};

Remembered& remembered() {
    static Remembered table;
    return table;
}

}  // namespace

LeftoverName::LeftoverName(const std::wstring& path) {
    Remembered& table = remembered();
    try {
        const std::lock_guard<std::mutex> held(table.lock);
        table.paths.emplace(table.nextSlot, path);
        m_slot = table.nextSlot++;
    } catch (...) {
        m_slot = -1;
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
    Remembered& table = remembered();
    const std::lock_guard<std::mutex> held(table.lock);
    table.paths.erase(m_slot);
    m_slot = -1;
}

// The table stays locked: the process is about to end, and a file named
// meanwhile must not outlast it.
void removeLeftoverNames() noexcept {
    Remembered& table = remembered();
    table.lock.lock();
    for (const auto& entry : table.paths) ::DeleteFileW(entry.second.c_str());
    table.paths.clear();
}

}  // namespace velmic
