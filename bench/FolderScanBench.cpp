// A large folder of pictures added to the real main window in the image mode, once by Add
// Folder and once dropped on the list: the seconds until every row is in and the longest
// pause of the event loop meanwhile (a 10 ms timer on the GUI thread records the gaps).
//
// Run it on a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" bench/folder_scan_bench
// [count ...] (300000 pictures unless counts are given; several counts run one child
// process each). Prints one figure a line: folder_<count>_listing_s (the folder listing
// alone, as the scan does it), folder_<count>_add_folder_s,
// folder_<count>_add_folder_max_gap_ms, folder_<count>_drop_s, folder_<count>_drop_max_gap_ms.
#include <cstdio>
#include <string>

#include "ConvertMode.h"
#include "DnDFile.h"
#include "FileAdder.h"
#include "MainWindowBench.h"

namespace {

using namespace mainwindowbench;

int g_count = 300000;

class FolderScanBenchApp : public BenchApp {
private:
    void Figure(const char* name, double value) const
    {
        std::printf("folder_%d_%s %.3f\n", g_count, name, value);
        std::fflush(stdout);
    }

    // Starts the adding, then waits until every picture has its row; prints the seconds
    // and the event loop's longest pause under `name`.
    void Timed(const char* name, const std::function<void()>& add)
    {
        List()->RemoveAllRows();
        testsupport::Settle();
        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        const auto start = Clock::now();
        add();
        testsupport::PumpUntil([this] { return List()->GetRowCount() >= g_count; }, 1800000);
        const double seconds = Since(start);
        const double gap = m_gaps.End();
        if (List()->GetRowCount() != g_count)
            std::fprintf(stderr, "%s: %d of %d rows went in\n", name, List()->GetRowCount(), g_count);
        Figure((std::string(name) + "_s").c_str(), seconds);
        Figure((std::string(name) + "_max_gap_ms").c_str(), gap);
    }

    void Run() override
    {
        AnswerOk answers;
        wxCommandEvent imageMode(EVT_TYPE_CHANGED, MODE_IMAGE);
        m_frame->GetEventHandler()->ProcessEvent(imageMode);

        // Tiny files: only their names and sizes count here. A few kinds, as a camera
        // folder has them, in no order of their own.
        testsupport::TempDir dir;
        const char* kinds[] = {"jpg", "JPG", "png", "jpeg", "gif"};
        for (int i = 0; i < g_count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%06d.%s", (i * 7919) % g_count, kinds[i % 5]);
            testsupport::WriteFile(dir / name, "x");
        }
        const wxString folder = wxString::FromUTF8(dir.path());

        const auto start = Clock::now();
        wxArrayString listed;
        FileAdder::CollectFiles(ConvertMode::Image().getMasks(), folder, listed);
        Figure("listing_s", Since(start));
        Timed("add_folder", [&folder] { FileAdder::StartFolderScan(folder); });
        Timed("drop", [this, &folder] {
            if (auto* target = dynamic_cast<DnDFile*>(List()->GetDropTarget()))
                target->OnDropFiles(10, 10, wxArrayString(1, folder));
        });
        List()->RemoveAllRows();
    }

    GapRecorder m_gaps;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(FolderScanBenchApp);

int main(int argc, char** argv)
{
    return RunEachCount(argc, argv, {300000}, [](int count) { g_count = count; });
}
