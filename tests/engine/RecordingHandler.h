// An event handler that keeps what is queued or sent to it instead of handling it, with
// the run globals as they were at that moment; safe to queue to from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/event.h>

#include "AppEvents.h"
#include "ConvertRun.h"

struct QueuedEvent {
    std::unique_ptr<wxEvent> event;
    int runState;
    int workerIdle;
    bool onMainThread;
    int sequence;  // order among the events of every recorder
};

class RecordingHandler : public wxEvtHandler {
public:
    // Runs on the sending thread as each event arrives, before it is kept: a test acts at
    // an exact point of a run (set it while nothing is sent).
    std::function<void(const wxEvent&)> onQueued;

    void QueueEvent(wxEvent* event) override
    {
        if (onQueued)
            onQueued(*event);
        std::lock_guard<std::mutex> lock(m_mutex);
        static std::atomic<int> s_sequence{0};
        m_events.push_back(
            {std::unique_ptr<wxEvent>(event), RunState.load(), WorkerIdle.load(), wxThread::IsMain(), ++s_sequence});
    }

    // An event handled at once is kept like a queued one.
    bool ProcessEvent(wxEvent& event) override
    {
        QueueEvent(event.Clone());
        return true;
    }

    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }

    size_t CountOf(wxEventType type) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const auto& queued : m_events)
            n += queued.event->GetEventType() == type;
        return n;
    }

    // The i-th event and the globals at the time it was queued.
    const QueuedEvent& At(size_t i) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.at(i);
    }

    const GaGridCellRenderCommandEvent* StatusAt(size_t i) const
    {
        return dynamic_cast<const GaGridCellRenderCommandEvent*>(At(i).event.get());
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<QueuedEvent> m_events;
};
