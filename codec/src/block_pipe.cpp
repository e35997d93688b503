/*
 * Circulates a fixed set of blocks between a free queue and a filled queue, each first in, first
 * out, under one mutex. The producer loops through acquire() and push(), then calls finish(); the
 * consumer loops through take() and release(). After stop(), both acquire() and take() return
 * nullptr.
 */
#include "block_pipe.h"

namespace velmic::detail {

BlockPipe::BlockPipe(std::size_t blockSize, std::size_t blockCount) {
    m_blocks.reserve(blockCount);
    for (std::size_t i = 0; i < blockCount; ++i) m_blocks.push_back({BlockBytes(blockSize), 0});
    // Pointers are taken only once m_blocks has its full size, since a growing vector could move
    // its elements.
    for (auto& block : m_blocks) m_free.push_back(&block);
}

Block* BlockPipe::acquire() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_free.empty(); });
    if (m_stopped) return nullptr;
    Block* block = m_free.front();
    m_free.pop_front();
    return block;
}

void BlockPipe::push(Block* block) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_filled.push_back(block);
    }
    // Both sides wait on the same condition variable, so all waiters wake and recheck their own
    // condition.
    m_changed.notify_all();
}

void BlockPipe::finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
}

Block* BlockPipe::take() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopped || !m_filled.empty() || m_finished; });
    // finish() lets queued blocks drain: with two left, take() returns both, then nullptr. stop()
    // abandons them.
    if (m_stopped || m_filled.empty()) return nullptr;
    Block* block = m_filled.front();
    m_filled.pop_front();
    return block;
}

void BlockPipe::release(Block* block) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(block);
    }
    m_changed.notify_all();
}

void BlockPipe::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

}  // namespace velmic::detail
