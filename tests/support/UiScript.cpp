// Timer-driven test steps.
#include "UiScript.h"

#include <wx/time.h>
#include <wx/timer.h>

#include "GuiTestSupport.h"

namespace testsupport {

namespace {
// Each step is checked once per tick, every 15 ms.
const int kTickMs = 15;
}

UiScript::UiScript() = default;

UiScript::~UiScript()
{
    // Stopping every timer keeps a pending tick from calling Tick on a destroyed script.
    for (auto& timer : m_timers)
        timer->Stop();
}

UiScript& UiScript::When(const std::string& what, std::function<bool()> ready, std::function<void()> act, int timeoutMs)
{
    // Steps run in the order they were added. Returning *this lets calls chain. A step's timeout
    // counts from when the previous step acted, or from Run.
    m_steps.push_back({what, std::move(ready), std::move(act), timeoutMs});
    return *this;
}

UiScript& UiScript::Do(const std::string& what, std::function<void()> act)
{
    return When(
        what, [] { return true; }, std::move(act));
}

bool UiScript::Run(int timeoutMs)
{
    m_next = 0;
    // Run resets its state, so it can run again. An empty script is done at once.
    m_done = m_steps.empty();
    m_failure.clear();
    m_stepStartMs = wxGetLocalTimeMillis().GetValue();
    ScheduleTick();
    PumpUntil([this] { return m_done; }, timeoutMs);
    if (!m_done && m_failure.empty())
        m_failure = "the script did not end: stuck at step \"" +
                    (m_next < m_steps.size() ? m_steps[m_next].what : std::string("(end)")) + "\"";
    // m_done is forced true so that ticks still pending after a timeout do nothing.
    m_done = true;
    return m_failure.empty();
}

void UiScript::ScheduleTick()
{
    auto timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
    timer->StartOnce(kTickMs);
    m_timers.push_back(std::move(timer));
}

void UiScript::Tick()
{
    if (m_done)
        return;
    if (m_next >= m_steps.size()) {
        m_done = true;
        return;
    }
    Step& step = m_steps[m_next];
    const long long now = wxGetLocalTimeMillis().GetValue();
    // The next tick is armed before the step acts, so it comes even if the act opens a loop.
    ScheduleTick();
    // A step that is not ready is checked again on the next tick, until its own timeout has passed
    // since the last step acted.
    if (!step.ready()) {
        if (now - m_stepStartMs > step.timeoutMs) {
            m_failure = "step \"" + step.what + "\" never became ready";
            m_done = true;
        }
        return;
    }
    // m_next moves on before the act, so a tick that comes during the act, for example inside a
    // modal loop, looks at the following step instead of acting on this one twice.
    ++m_next;
    m_stepStartMs = now;
    step.act();
}

}  // namespace testsupport
