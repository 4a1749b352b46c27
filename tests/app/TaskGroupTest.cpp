// A group of workers at shutdown: the bounded wait gives up on a worker that goes on and
// returns as soon as the last one ends, its thread and all; after a stop request nothing is
// handed over.
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "TaskGroup.h"
#include "TaskThread.h"
#include "TestSupport.h"

namespace {

using namespace std::chrono_literals;

TaskGroup g_group;

void Started(void*)
{
    g_group.Started();
}
void Ended(void*)
{
    g_group.Ended();
}
int WaitForRelease(void* released)
{
    static_cast<std::shared_future<void>*>(released)->wait();
    return 0;
}

// The thread takes its time to end after the worker's last callback, as a library's
// per-thread clean-up may.
int EndSlowly(void* cleanedUp)
{
    testsupport::SlowThreadExit(static_cast<std::atomic<bool>*>(cleanedUp), 2000);
    return 0;
}

TaskGroup::Deadline In(std::chrono::milliseconds ms)
{
    return std::chrono::steady_clock::now() + ms;
}

}  // namespace

TEST(TaskGroup, BoundedWaitForWorkersThatEnd)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ((new TaskThread(&released, &WaitForRelease, &Started, nullptr, &Ended))->Start(), wxTHREAD_NO_ERROR);
    EXPECT_EQ(g_group.Count(), 2);

    // Still working: the wait gives up at its deadline.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(g_group.WaitUntilIdle(In(100ms)));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 100ms);

    // Released: the wait ends with the last worker, long before its deadline.
    release.set_value();
    EXPECT_TRUE(g_group.WaitUntilIdle(In(20s)));
    EXPECT_EQ(g_group.Count(), 0);
    EXPECT_TRUE(g_group.WaitUntilIdle(In(0ms)));
}

TEST(TaskGroup, TheWaitEndsOnlyOnceTheWorkersThreadHasEnded)
{
    std::atomic<bool> cleanedUp{false};
    const size_t threads = testsupport::ThreadCount();
    ASSERT_EQ((new TaskThread(&cleanedUp, &EndSlowly, &Started, nullptr, &Ended))->Start(), wxTHREAD_NO_ERROR);
    EXPECT_TRUE(g_group.WaitUntilIdle(In(20s)));
    // Nothing of the thread's own clean-up is left; only the last steps of the C library and
    // the kernel, which take moments, not the clean-up's two seconds.
    EXPECT_TRUE(cleanedUp);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::ThreadCount() == threads; }, 500));
}

TEST(TaskGroup, NothingIsHandedOverOnceStopped)
{
    TaskGroup group;
    int handed = 0;
    EXPECT_TRUE(group.HandOverUnlessStopped([&] { ++handed; }));
    group.RequestStop();
    EXPECT_TRUE(group.IsStopRequested());
    EXPECT_FALSE(group.HandOverUnlessStopped([&] { ++handed; }));
    EXPECT_EQ(handed, 1);

    // A stop request waits for a hand-over that is already running.
    TaskGroup running;
    std::promise<void> entered, leave;
    std::future<bool> handOver = std::async(std::launch::async, [&] {
        return running.HandOverUnlessStopped([&] {
            entered.set_value();
            leave.get_future().wait();
        });
    });
    entered.get_future().wait();
    std::future<void> stop = std::async(std::launch::async, [&] { running.RequestStop(); });
    EXPECT_EQ(stop.wait_for(100ms), std::future_status::timeout);
    leave.set_value();
    EXPECT_TRUE(handOver.get());
    stop.get();
    EXPECT_TRUE(running.IsStopRequested());
}
