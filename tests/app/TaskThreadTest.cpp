// The worker thread: hook order and which thread runs what.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TaskThread.h"
#include "TestSupport.h"

namespace {

struct Record {
    std::mutex mutex;
    std::string order;
    std::thread::id startThread, bodyThread, finishThread;
    std::atomic<bool> finished{false};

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
    return 7;
}
void FinishHook(void* user)
{
    auto* record = static_cast<Record*>(user);
    record->Note('f', record->finishThread);
    record->finished = true;
}

// The threads of this process.
size_t ThreadCount()
{
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator("/proc/self/task", ec),
                         std::filesystem::directory_iterator());
}

// Waits for the finish hook and for the system thread to end after it.
bool WaitFinished(Record& record, size_t threadsBefore)
{
    return testsupport::WaitUntil([&] { return record.finished && ThreadCount() == threadsBefore; });
}

}  // namespace

TEST(TaskThread, HooksRunInOrderOnTheRightThreads)
{
    Record record;
    const size_t threads = ThreadCount();
    auto* task = new TaskThread(&record, &Body, &StartHook, &FinishHook);
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        EXPECT_EQ(record.order, "s");  // the start hook ran inside the constructor
    }
    EXPECT_EQ(task->Start(), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitFinished(record, threads));

    EXPECT_EQ(record.order, "sbf");
    EXPECT_EQ(record.startThread, std::this_thread::get_id());
    EXPECT_NE(record.bodyThread, std::this_thread::get_id());
    EXPECT_EQ(record.finishThread, record.bodyThread);
}

TEST(TaskThread, BodyOnlyAndSeveralAtOnce)
{
    Record records[4];
    const size_t threads = ThreadCount();
    for (Record& record : records)
        (new TaskThread(&record, &Body, nullptr, &FinishHook))->Start();
    for (Record& record : records) {
        ASSERT_TRUE(WaitFinished(record, threads));
        EXPECT_EQ(record.order, "bf");
    }
}
