// A scripted user for moments when the test's own code cannot run: while a pop-up menu or
// another modal loop holds the GUI thread, the steps still run from timers, each one waiting
// for its condition (with a deadline) before it acts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxTimer;

namespace testsupport {

class UiScript {
public:
    UiScript();
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    // Waits until `ready` answers true, then runs `act`. A step whose condition stays false
    // for `timeoutMs` ends the script as failed.
    UiScript& When(const std::string& what, std::function<bool()> ready, std::function<void()> act,
                   int timeoutMs = 4000);
    UiScript& Do(const std::string& what, std::function<void()> act);

    // Runs the steps from the event loop (nested loops included) until all have run or one
    // has timed out; answers true when all ran. Failure() says which step did not.
    bool Run(int timeoutMs = 15000);
    const std::string& Failure() const { return m_failure; }

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        int timeoutMs;
    };
    void Tick();
    void ScheduleTick();

    std::vector<Step> m_steps;
    size_t m_next = 0;
    long long m_stepStartMs = -1;
    bool m_done = false;
    std::string m_failure;
    // A fresh timer per tick: a step may open a modal loop from inside its tick, and a timer
    // whose callback is still on the stack would not fire again inside that loop.
    std::vector<std::unique_ptr<wxTimer>> m_timers;
};

}  // namespace testsupport
