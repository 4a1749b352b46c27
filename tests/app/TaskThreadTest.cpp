// The worker thread: hook order and which thread runs what.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TaskThread.h"
#include "TestSupport.h"

namespace {

// The hooks run on two threads, so the mutex guards the text and the thread ids. The atomics let
// the test poll for completion without taking the lock.
struct Record {
    std::mutex mutex;
    std::string order;
    std::thread::id startThread, bodyThread, finishThread, endThread;
    std::atomic<bool> finished{false};
    std::atomic<bool> ended{false};

    // Each hook adds its letter and records the thread that ran it in one locked step, so the
    // order and the thread ids always agree.
    void Note(char step, std::thread::id& where)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order += step;
        where = std::this_thread::get_id();
    }
};

void StartHook(void* user)
{
    static_cast<Record*>(user)->Note('s', static_cast<Record*>(user)->startThread);
}
int Body(void* user)
{
    auto* record = static_cast<Record*>(user);
    record->Note('b', record->bodyThread);
    // The return value is not checked by these tests.
    return 7;
}
void FinishHook(void* user)
{
    auto* record = static_cast<Record*>(user);
    record->Note('f', record->finishThread);
    record->finished = true;
}
void EndHook(void* user)
{
    auto* record = static_cast<Record*>(user);
    record->Note('e', record->endThread);
    record->ended = true;
}

// Waits for the last hook and for the system thread to end after it.
bool WaitDone(const std::atomic<bool>& lastHook, size_t threadsBefore)
{
    // The thread count falling back to its earlier value means the system thread is gone, so the
    // record can then be read without the lock.
    return testsupport::WaitUntil([&] { return lastHook && testsupport::ThreadCount() == threadsBefore; });
}

}  // namespace

TEST(TaskThread, HooksRunInOrderOnTheRightThreads)
{
    Record record;
    const size_t threads = testsupport::ThreadCount();
    // The start hook runs here, on the test's thread, before Start.
    auto* task = new TaskThread(&record, &Body, &StartHook, &FinishHook, &EndHook);
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        EXPECT_EQ(record.order, "s");  // the start hook ran inside the constructor
    }
    EXPECT_EQ(task->Start(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitDone(record.ended, threads));

    // After WaitDone, no other thread touches the record, so reading without the lock is sound.
    EXPECT_EQ(record.order, "sbfe");
    EXPECT_EQ(record.startThread, std::this_thread::get_id());
    EXPECT_NE(record.bodyThread, std::this_thread::get_id());
    EXPECT_EQ(record.finishThread, record.bodyThread);
    EXPECT_EQ(record.endThread, record.bodyThread);
}

TEST(TaskThread, BodyOnlyAndSeveralAtOnce)
{
    Record records[4];
    const size_t threads = testsupport::ThreadCount();
    for (Record& record : records)
        (new TaskThread(&record, &Body, nullptr, &FinishHook))->Start();
    for (Record& record : records) {
        // The thread count matches its earlier value only once all four threads are gone, so the
        // first wait already covers the others.
        ASSERT_TRUE(WaitDone(record.finished, threads));
        EXPECT_EQ(record.order, "bf");
    }
}
