// A file system for tests that hold work where it reaches the files: a gate
// that holds a thread until the test opens it, and a file system with a
// look at the moments work opens a file, creates an output and writes it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "files/forwarding_file_system.h"

namespace velmic::test {

// Holds the thread that comes to it until the test opens it, so that a test
// can look at the window while its work is under way. A thread held longer
// than the limit goes on by itself, so a window that waits for its own work
// fails the test instead of hanging it.
class Gate {
public:
    // Called from the work.
    void pass();
    // Called from the test.
    bool reached() const { return m_reached; }
    void open();
    bool timedOut() const { return m_timedOut; }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    std::atomic<bool> m_reached{false};
    std::atomic<bool> m_timedOut{false};
};

// Another file system with a look at the moments work reaches it: a file
// opened for reading, each write of an output. The looks are called on the
// thread that does the work.
class WatchedFileSystem final : public ForwardingFileSystem {
public:
    explicit WatchedFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    OpenedInput openInput(const std::string& name) override;
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override;

    // Called before each write of the next output created, with the count
    // of bytes written to it so far: 0 at the first, when the work has begun.
    // That output then takes every byte through write(). Outputs created
    // while it is not set are left as they are.
    std::function<void(std::int64_t written)> atWrite;
    // Called as each output is created, with its name and what was asked of it.
    std::function<void(const std::string&, const OutputPolicy&)> atCreating;
    // Called as each file is opened for reading, with its name. Set and
    // cleared only while no work is under way.
    std::function<void(const std::string&)> atOpening;
};

}  // namespace velmic::test
