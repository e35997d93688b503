// Hands filled blocks from one thread to another, in order, through a fixed
// set of buffers, so reading, bit work and writing can overlap while memory
// stays constant.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace velmic::detail {

// The memory of one block, not cleared when allocated: every block is
// filled before it is read, and clearing it would only touch each page once
// more for nothing.
class BlockBytes {
public:
    explicit BlockBytes(std::size_t size) : m_bytes(new std::uint8_t[size]) {}
    std::uint8_t* data() { return m_bytes.get(); }
    std::uint8_t& operator[](std::size_t index) { return m_bytes[index]; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
};

struct Block {
    BlockBytes bytes;
    std::size_t size = 0;  // how many of bytes are filled
};

class BlockPipe {
public:
    BlockPipe(std::size_t blockSize, std::size_t blockCount);

    // Producer: a free block to fill; nullptr once the pipe is stopped.
    Block* acquire();
    // Producer: hands a filled block on.
    void push(Block* block);
    // Producer: nothing more will come.
    void finish();

    // Consumer: the next filled block; nullptr after finish() or stop().
    Block* take();
    // Consumer: gives a block back to be filled again.
    void release(Block* block);

    // Either side: abandons the work and wakes the other side.
    void stop();

private:
    std::vector<Block> m_blocks;
    std::deque<Block*> m_free;
    std::deque<Block*> m_filled;
    bool m_finished = false;
    bool m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// A thread that is stopped and joined on every way out of the scope that
// runs it. What its work throws (memory or threads running out) stops the
// pipe, so the other side is not left waiting, and is thrown again by wait().
class PipeWorker {
public:
    template <typename Work>
    PipeWorker(BlockPipe& pipe, Work work)
        : m_pipe(pipe), m_thread([this, work = std::move(work)]() mutable {
              try {
                  work();
              } catch (...) {
                  m_failure = std::current_exception();
                  m_pipe.stop();
              }
          }) {}
    ~PipeWorker() { stopAndJoin(); }
    PipeWorker(const PipeWorker&) = delete;
    PipeWorker& operator=(const PipeWorker&) = delete;

    // Waits for the worker to end of its own accord; throws what it threw.
    void wait() {
        if (m_thread.joinable()) m_thread.join();
        if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    void stopAndJoin() {
        if (!m_thread.joinable()) return;
        m_pipe.stop();
        m_thread.join();
    }

    BlockPipe& m_pipe;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace velmic::detail
