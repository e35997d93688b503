// The jobs other threads hand to the window's thread: run there in the
// order each thread posted them, also inside a modal loop a job opens, and
// dropped, with everything they hold, once the window is gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "win32/window_jobs.h"
#include "window_fixture.h"

namespace velmic::test {
namespace {

// Hands the job message to the WindowJobs whose address is in the window's user data. SetUp()
// stores that address before it attaches the window, so it is there when jobs are posted.
LRESULT CALLBACK runJobs(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WindowJobs::kMessage) {
        reinterpret_cast<WindowJobs*>(GetWindowLongPtrW(window, GWLP_USERDATA))->runWaiting();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class WindowJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &runJobs;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VelmicJobsTest";
        RegisterClassW(&windowClass);
        // A message-only window: never shown, but with a queue like any other. The class stays
        // registered after the first test, so only the window's creation is checked.
        window = CreateWindowExW(0, L"VelmicJobsTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&jobs));
        jobs.attach(window);
    }
    void TearDown() override {
        // Detached first, so that jobs no longer refers to a window being destroyed.
        jobs.detach();
        DestroyWindow(window);
    }

    HWND window = nullptr;
    WindowJobs jobs;
};

TEST_F(WindowJobsTest, JobsRunOnTheWindowsThreadInTheOrderEachThreadPostedThem) {
    constexpr int kThreads = 4, kJobs = 500;
    const DWORD windowThread = GetCurrentThreadId();
    // Needs no lock as long as every job runs on this thread; a job that runs elsewhere sets the
    // atomic flag.
    std::vector<std::pair<int, int>> ran;
    std::atomic<bool> otherThread{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kJobs; ++i) {
                jobs.post([&, t, i] {
                    if (GetCurrentThreadId() != windowThread) otherThread = true;
                    ran.emplace_back(t, i);
                });
            }
        });
    }
    for (auto& poster : posters) poster.join();
    ASSERT_TRUE(pumpUntil([&] { return ran.size() == kThreads * kJobs; }));
    EXPECT_FALSE(otherThread);
    // The next index expected from each thread. Threads may mix freely, as in (0,0), (1,0), (0,1),
    // but each one's own jobs must count up from 0.
    std::vector<int> next(kThreads, 0);
    for (const auto& [thread, index] : ran) {
        EXPECT_EQ(index, next[static_cast<std::size_t>(thread)]++) << "thread " << thread;
    }
}

// If the later jobs waited for the first to return, its inner loop would give up after 5 seconds
// and the order would be 1, -1, 2, 3, a failure rather than a hang.
TEST_F(WindowJobsTest, JobsAfterOneThatOpensAModalLoopRunInsideItInOrder) {
    std::vector<int> ran;
    jobs.post([&] {
        ran.push_back(1);
        // As a modal box does: a loop of its own until it is closed.
        pumpUntil([&] { return ran.size() == 3; }, 5000);
        ran.push_back(-1);
    });
    jobs.post([&] { ran.push_back(2); });
    jobs.post([&] { ran.push_back(3); });
    ASSERT_TRUE(pumpUntil([&] { return ran.size() == 4; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, -1}));
}

TEST_F(WindowJobsTest, OnceTheWindowIsGoneJobsAreDroppedWithWhatTheyHold) {
    auto held = std::make_shared<int>(0);
    bool ran = false;
    jobs.post([held, &ran] { ran = true; });
    jobs.detach();
    // The lambda's copy made the count 2; back at 1, the job itself has been destroyed, not merely
    // skipped.
    EXPECT_EQ(held.use_count(), 1) << "a waiting job was kept";
    jobs.post([held, &ran] { ran = true; });
    EXPECT_EQ(held.use_count(), 1) << "a job posted after was kept";
    // Handles any job message still queued from before the detach, which must find nothing to run.
    pumpWaiting();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace velmic::test
