// A merged text run of many tiny files through the real main window: the files go in
// through the list's own add path, then Start runs one merged PDF over all of them with
// the real text driver and textmill. Each count runs in a child process of its own, so its
// peak memory is its own.
//
// Run it on a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" bench/merged_text_bench
// Counts may be given (merged_text_bench 1000 2000 10000; default 1000 10000); a single
// count runs in the process itself, for a profiler. Prints per count n:
//   merged_<n>_list_s, merged_<n>_list_max_gap_ms: the rows going in;
//   merged_<n>_start_s: Start's own work on the GUI thread (merged name, the run's snapshot);
//   merged_<n>_run_s, merged_<n>_run_max_gap_ms: Start until the run has ended and every
//     row's status has been drawn;
//   merged_<n>_peak_mb: the process's peak resident memory;
//   merged_<n>_pages: the merged PDF's pages (pdfinfo); the last file's text is checked.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AppEvents.h"
#include "ConvertRun.h"
#include "MainWindowBench.h"
#include "OutputWindow.h"
#include "PdfTools.h"

namespace {

using namespace mainwindowbench;

int g_count = 1000;

// The process's peak resident memory in MB (VmHWM).
double PeakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

void Figure(const std::string& name, double value)
{
    std::printf("merged_%d_%s %.3f\n", g_count, name.c_str(), value);
    std::fflush(stdout);
}

class MergedTextBenchApp : public BenchApp {
private:
    void Run() override
    {
        AnswerOk answers;
        testsupport::TempDir dir;
        wxArrayString paths;
        for (int i = 0; i < g_count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%05d.txt", i);
            const std::string path = dir / name;
            testsupport::WriteFile(path, "line " + std::to_string(i) + "\n");
            paths.Add(wxString::FromUTF8(path));
        }
        if (auto* output = wxDynamicCast(m_frame->FindWindow(ID_OUTPUT_PANEL), OutputWindow))
            output->SetMerge(true);

        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        auto start = Clock::now();
        List()->AddFiles(paths);
        Figure("list_s", Since(start));
        Figure("list_max_gap_ms", m_gaps.End());
        if (List()->GetRowCount() != g_count)
            std::fprintf(stderr, "only %d rows went in\n", List()->GetRowCount());

        // The run has ended when the finished event has unlocked the list; every row event
        // queued before it has been handled then.
        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        start = Clock::now();
        wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
        List()->GetEventHandler()->ProcessEvent(convertAll);
        Figure("start_s", Since(start));
        testsupport::PumpUntil([this] { return RunState == RUN_FINISHED && !List()->IsBusy(); }, 600000);
        Figure("run_s", Since(start));
        Figure("run_max_gap_ms", m_gaps.End());
        Figure("peak_mb", PeakMb());
        Figure("pages", testsupport::PageCount(dir / "f00000.pdf"));
        const std::string last = "line " + std::to_string(g_count - 1);
        if (testsupport::PdfText(dir / "f00000.pdf").find(last) == std::string::npos)
            std::fprintf(stderr, "the merged PDF lacks \"%s\"\n", last.c_str());
    }

    GapRecorder m_gaps;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(MergedTextBenchApp);

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = std::atoi(argv[i]); count > 0)
            counts.push_back(count);
    if (counts.empty())
        counts = {1000, 10000};
    // One count runs in this process, for profilers that follow no child.
    if (counts.size() == 1) {
        g_count = counts[0];
        int childArgc = 1;
        return wxEntry(childArgc, argv);
    }
    int failed = 0;
    for (int count : counts) {
        // A child per count: nothing of one run's memory counts towards the next one's peak.
        const pid_t child = fork();
        if (child == 0) {
            g_count = count;
            char* childArgv[] = {argv[0], nullptr};
            int childArgc = 1;
            std::_Exit(wxEntry(childArgc, childArgv));
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}
