// A text run of many tiny files, one PDF each, through the real main window: the files go in
// through the list's own add path, then Start runs the real text driver and textmill over
// them, each PDF written beside its text. Many small outputs make the output step's cost
// show: run it once as it is and once under eatmydata (bench/packages.txt), which turns
// the sync calls into nothing, to see what the syncs cost. Each count runs in a child
// process of its own, so its peak memory is its own.
//
// Run it on a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" bench/each_text_bench
// Counts may be given (each_text_bench 1000 10000; default 1000 10000); a single count runs
// in the process itself, for a profiler. Prints per count n:
//   each_<n>_list_s, each_<n>_list_max_gap_ms: the rows going in;
//   each_<n>_run_s, each_<n>_run_max_gap_ms: Start until the run has ended and every row's
//     status has been drawn;
//   each_<n>_per_pdf_ms: the run's time divided by its PDFs;
//   each_<n>_peak_mb: the process's peak resident memory;
//   each_<n>_pdfs: the PDFs written; the last one's text is checked.
#include <cstdio>
#include <string>

#include "MainWindowBench.h"
#include "PdfTools.h"

namespace {

using namespace mainwindowbench;

class EachTextBenchApp : public TinyTextRunBench {
public:
    EachTextBenchApp() : TinyTextRunBench("each", false) {}

private:
    void Ended(const testsupport::TempDir& dir, double, double runSeconds, double maxGapMs) override
    {
        Figure("run_s", runSeconds);
        Figure("run_max_gap_ms", maxGapMs);
        int pdfs = 0;
        for (const std::string& name : testsupport::ListFolder(dir.path()))
            pdfs += name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0;
        Figure("per_pdf_ms", pdfs > 0 ? runSeconds * 1000 / pdfs : 0);
        Figure("peak_mb", PeakMb());
        Figure("pdfs", pdfs);
        char last[32];
        std::snprintf(last, sizeof last, "f%05d.pdf", Count() - 1);
        const std::string words = "line " + std::to_string(Count() - 1);
        if (testsupport::PdfText(dir / last).find(words) == std::string::npos)
            std::fprintf(stderr, "%s lacks \"%s\"\n", last, words.c_str());
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(EachTextBenchApp);

int main(int argc, char** argv)
{
    return RunEachCount(argc, argv, {1000, 10000}, [](int count) { TinyTextRunBench::Count() = count; });
}
