// What the benchmarks on the real main window share: an application that opens the main
// window under a temporary home and runs the benchmark once the event loop runs, answers
// for every box, and the longest pause of the event loop.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "ConvertRun.h"
#include "GuiServices.h"
#include "GuiTestSupport.h"
#include "MainFrame.h"
#include "OutputWindow.h"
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

// The process's peak resident memory in MB (VmHWM).
inline double PeakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Runs the benchmark application once per count given on the command line (`defaults`
// when none is), each in a child process of its own, so that one count's memory does not
// count towards the next one's peak. A single count runs in this process itself, for
// profilers that follow no child. `setCount` tells the application its count.
inline int RunEachCount(int argc, char** argv, std::vector<int> defaults, const std::function<void(int)>& setCount)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = std::atoi(argv[i]); count > 0)
            counts.push_back(count);
    if (counts.empty())
        counts = std::move(defaults);
    char* childArgv[] = {argv[0], nullptr};
    int childArgc = 1;
    if (counts.size() == 1) {
        setCount(counts[0]);
        return wxEntry(childArgc, childArgv);
    }
    int failed = 0;
    for (int count : counts) {
        const pid_t child = fork();
        if (child == 0) {
            setCount(count);
            std::_Exit(wxEntry(childArgc, childArgv));
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed == 0 ? 0 : 1;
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

    // What Start does: a run over every row.
    void PressStart()
    {
        wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
        List()->GetEventHandler()->ProcessEvent(convertAll);
    }

    // The run has ended when the finished event has unlocked the list; every row event
    // queued before it has been handled then.
    void WaitForRunEnd()
    {
        testsupport::PumpUntil([this] { return RunState == RUN_FINISHED && !List()->IsBusy(); }, 600000);
    }

    MainFrameFOLIONIX* m_frame = nullptr;

private:
    std::unique_ptr<testsupport::TempHome> m_home;
};

// A run over many tiny texts, f00000.txt holding "line 0" and so on, one PDF each or
// merged. Prints its figures as <prefix>_<count>_<name>.
class TinyTextRunBench : public BenchApp {
public:
    // The number of texts; set before the application starts.
    static int& Count()
    {
        static int count = 1000;
        return count;
    }

protected:
    TinyTextRunBench(const char* prefix, bool merge) : m_prefix(prefix), m_merge(merge) {}

    void Figure(const std::string& name, double value) const
    {
        std::printf("%s_%d_%s %.3f\n", m_prefix, Count(), name.c_str(), value);
        std::fflush(stdout);
    }

    // The run has ended: `startSeconds` Start took on the GUI thread, `runSeconds` from Start
    // until the run had ended and every row's status had been drawn, `maxGapMs` the event
    // loop's longest pause meanwhile.
    virtual void Ended(const testsupport::TempDir& dir, double startSeconds, double runSeconds, double maxGapMs) = 0;

private:
    // Writes the texts and sets the merge choice; the rows go in through the list's own add
    // path, timed with the event loop's longest pause meanwhile (list_s, list_max_gap_ms);
    // then Start runs over them.
    void Run() override
    {
        AnswerOk answers;
        testsupport::TempDir dir;
        wxArrayString paths;
        for (int i = 0; i < Count(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%05d.txt", i);
            const std::string path = dir / name;
            testsupport::WriteFile(path, "line " + std::to_string(i) + "\n");
            paths.Add(wxString::FromUTF8(path));
        }
        if (auto* output = wxDynamicCast(m_frame->FindWindow(ID_OUTPUT_PANEL), OutputWindow))
            output->SetMerge(m_merge);

        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        auto start = Clock::now();
        List()->AddFiles(paths);
        Figure("list_s", Since(start));
        Figure("list_max_gap_ms", m_gaps.End());
        if (List()->GetRowCount() != Count())
            std::fprintf(stderr, "only %d rows went in\n", List()->GetRowCount());

        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        start = Clock::now();
        PressStart();
        const double startSeconds = Since(start);
        WaitForRunEnd();
        const double runSeconds = Since(start);
        Ended(dir, startSeconds, runSeconds, m_gaps.End());
    }

    GapRecorder m_gaps;
    const char* m_prefix;
    bool m_merge;
};

}  // namespace mainwindowbench
