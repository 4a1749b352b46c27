// A counted group of workers with a stop request and a bounded wait.
#include "TaskGroup.h"

void TaskGroup::Started()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_count;
}

void TaskGroup::Ended()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count > 0)
        --m_count;
    if (m_count == 0)
        m_idle.notify_all();
}

int TaskGroup::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void TaskGroup::RequestStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
}

bool TaskGroup::IsStopRequested() const
{
    return m_stop;
}

void TaskGroup::ClearStopRequest()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
}

bool TaskGroup::HandOverUnlessStopped(const std::function<void()>& handOver)
{
    // Held during the hand-over: RequestStop cannot slip in between the test and the call.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop)
        return false;
    handOver();
    return true;
}

bool TaskGroup::WaitUntilIdle(Deadline deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_until(lock, deadline, [this] { return m_count == 0; });
}
