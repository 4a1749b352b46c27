// Workers of one kind that the program must not leave behind when it ends: each counts
// itself in and out through the TaskThread's start and end hooks (out only once its thread
// is done with wxWidgets), polls the stop request, and hands its result over only while no
// stop was requested. Shutdown asks them to stop and waits for them with a bound, never by
// sleeping on the GUI thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class TaskGroup {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    // A worker of the group begins (start hook) or has ended (end hook). Any thread.
    void Started();
    void Ended();
    int Count() const;

    // From now on the group's workers end as soon as they can and hand nothing over.
    // Returns only once no hand-over is running. Only ever goes one way, but for tests.
    void RequestStop();
    // Takes no lock: cheap enough for a worker to ask between the entries of a listing.
    bool IsStopRequested() const;
    // Back to running; for a process that runs the program's start-up more than once.
    void ClearStopRequest();

    // Runs `handOver` unless a stop was requested; answers whether it ran. A hand-over that
    // reaches the GUI (CallAfter, a message) goes through here, so nothing reaches an
    // application that is shutting down.
    bool HandOverUnlessStopped(const std::function<void()>& handOver);

    // Waits until no worker of the group lives, at most until `deadline`; answers whether
    // none lives.
    bool WaitUntilIdle(Deadline deadline);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_count = 0;
    // Written under the mutex, so no hand-over runs across a stop request.
    std::atomic<bool> m_stop{false};
};
