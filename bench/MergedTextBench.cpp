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
#include <cstdio>
#include <string>

#include "MainWindowBench.h"
#include "PdfTools.h"

namespace {

using namespace mainwindowbench;

class MergedTextBenchApp : public TinyTextRunBench {
public:
    MergedTextBenchApp() : TinyTextRunBench("merged", true) {}

private:
    void Ended(const testsupport::TempDir& dir, double startSeconds, double runSeconds, double maxGapMs) override
    {
        Figure("start_s", startSeconds);
        Figure("run_s", runSeconds);
        Figure("run_max_gap_ms", maxGapMs);
        Figure("peak_mb", PeakMb());
        Figure("pages", testsupport::PageCount(dir / "f00000.pdf"));
        const std::string last = "line " + std::to_string(Count() - 1);
        if (testsupport::PdfText(dir / "f00000.pdf").find(last) == std::string::npos)
            std::fprintf(stderr, "the merged PDF lacks \"%s\"\n", last.c_str());
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(MergedTextBenchApp);

int main(int argc, char** argv)
{
    return RunEachCount(argc, argv, {1000, 10000}, [](int count) { TinyTextRunBench::Count() = count; });
}
