// What the benchmarks on the real main window share: an application that opens the main
// window under a temporary home and runs the benchmark once the event loop runs, answers
// for every box, and the longest pause of the event loop.
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "AppGlobals.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "MainFrame.h"
#include "ProductInfo.h"
#include "SelectWindowEPUB.h"
#include "StagedSettings.h"
#include "TestSupport.h"
#include "WindowIds.h"

namespace mainwindowbench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every question and notice is answered OK without showing; a text entry keeps its default.
class AnswerOk : public wxModalDialogHook {
public:
    AnswerOk() { Register(); }
    ~AnswerOk() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// The longest time between two ticks of a 10 ms timer on the GUI thread.
class GapRecorder : public wxTimer {
public:
    void Begin()
    {
        m_last = Clock::now();
        m_maxMs = 0;
        Start(10);
    }
    // Lets the timer tick once more, so a gap that is still open is counted.
    double End()
    {
        const auto ticks = m_ticks;
        testsupport::PumpUntil([&] { return m_ticks > ticks + 1; }, 2000);
        Stop();
        return m_maxMs;
    }
    void Notify() override
    {
        const auto now = Clock::now();
        m_maxMs = std::max(m_maxMs, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        ++m_ticks;
    }

private:
    Clock::time_point m_last;
    double m_maxMs = 0;
    long m_ticks = 0;
};

// The program's main window under a temporary home with the staged theme; Run() is called
// once the event loop runs, and the application ends after it.
class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        SetExitOnFrameDelete(false);
        m_home = std::make_unique<testsupport::TempHome>();
        testsupport::InstallStagedSettings();
        GuiServices::Install();
        m_frame = new MainFrameFOLIONIX;
        if (!m_frame->Create(ID_MAIN_FRAME, ProductInfo::GetWindowTitle()))
            return false;
        SetTopWindow(m_frame);
        testsupport::ShowAndWait(m_frame);
        CallAfter([this] {
            Run();
            m_frame->Destroy();
            ExitMainLoop();
        });
        return true;
    }

protected:
    virtual void Run() = 0;

    SelectWindowEPUB* List() const { return wxDynamicCast(m_frame->FindWindow(ID_FILE_LIST), SelectWindowEPUB); }

    MainFrameFOLIONIX* m_frame = nullptr;

private:
    std::unique_ptr<testsupport::TempHome> m_home;
};

}  // namespace mainwindowbench
