// The file list of the real main window with many rows: how long 10,000 files take to go
// in through the list's own add path, how long the commands take on 10,000 rows, and how long
// the event loop went without a turn meanwhile (a 10 ms timer on the GUI thread records the
// gaps); then the same two figures for a text run over a 20 MB file.
//
// Run it on a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24" bench/list_bench
// Prints one figure a line: add_10000_s, max_gap_ms, then <command>_10000_ms with
// <command>_max_gap_ms, then text_20mb_run_s and text_20mb_max_gap_ms.
#include <cstdio>
#include <functional>
#include <string>

#include <wx/grid.h>

#include "AppEvents.h"
#include "ConvertRun.h"
#include "MainWindowBench.h"
#include "OutputWindow.h"
#include "PuGrid.h"

namespace {

using namespace mainwindowbench;

void Figure(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

class ListBenchApp : public BenchApp {
private:
    // Times one command on the list and the event loop's longest pause around it.
    void Timed(const char* name, const std::function<void()>& prepare, const std::function<void()>& command)
    {
        prepare();
        testsupport::Settle();
        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        const auto start = Clock::now();
        command();
        List()->Update();
        const double seconds = Since(start);
        const double gap = m_gaps.End();
        Figure((std::string(name) + "_10000_ms").c_str(), seconds * 1000);
        Figure((std::string(name) + "_max_gap_ms").c_str(), gap);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        List()->GetEventHandler()->ProcessEvent(event);
    }

    void Queued(wxEventType type)
    {
        wxCommandEvent event(type, ID_FILE_LIST);
        List()->GetEventHandler()->ProcessEvent(event);
    }

    void Refill()
    {
        List()->RemoveAllRows();
        List()->AddFiles(m_paths);
    }

    void SelectEveryOther()
    {
        PuGrid* grid = List()->GetGrid();
        grid->BeginBatch();
        grid->ClearSelection();
        for (int row = 0; row < List()->GetRowCount(); row += 2)
            grid->SelectBlock(row, 0, row, grid->GetNumberCols() - 1, true);
        grid->EndBatch();
    }

    void Run() override
    {
        AnswerOk answers;
        testsupport::TempDir dir;
        for (int i = 0; i < 10000; ++i) {
            const std::string path = dir / ("file" + std::to_string(i) + ".txt");
            testsupport::WriteFile(path, "some text\n");
            m_paths.Add(wxString::FromUTF8(path));
        }

        m_gaps.Begin();
        testsupport::PumpUntil([] { return false; }, 50);
        const auto start = Clock::now();
        List()->AddFiles(m_paths);
        const double seconds = Since(start);
        const double gap = m_gaps.End();
        if (List()->GetRowCount() != 10000)
            std::fprintf(stderr, "only %d rows went in\n", List()->GetRowCount());
        Figure("add_10000_s", seconds);
        Figure("max_gap_ms", gap);

        auto none = [] {};
        Timed("select_all", none, [this] { Queued(EVT_SELECT_ALL); });
        Timed(
            "invert", [this] { SelectEveryOther(); }, [this] { Queued(EVT_INVERT_SELECTION); });
        Timed(
            "move_up", [this] { List()->GetGrid()->SelectRow(9999); }, [this] { Command(ID_MOVE_UP); });
        Timed(
            "delete_every_other", [this] { SelectEveryOther(); }, [this] { Command(ID_DELETE_ROWS); });
        Timed(
            "delete_all",
            [this] {
                Refill();
                List()->GetGrid()->SelectAll();
            },
            [this] { Command(ID_DELETE_ROWS); });
        Timed(
            "clear", [this] { Refill(); }, [this] { Command(ID_CLEAR_ALL); });
        Timed("add_again", none, [this] { List()->AddFiles(m_paths); });
        List()->RemoveAllRows();

        TextRun(dir);
    }

    void TextRun(const testsupport::TempDir& dir)
    {
        const std::string path = dir / "big.txt";
        {
            std::string text;
            const std::string line = "The quick brown fox jumps over the lazy dog, again and again and again.\n";
            while (text.size() < 20u * 1024 * 1024)
                text += line;
            testsupport::WriteFile(path, text);
        }
        List()->AddFiles(wxArrayString(1, wxString::FromUTF8(path)));
        if (auto* output = wxDynamicCast(m_frame->FindWindow(ID_OUTPUT_PANEL), OutputWindow))
            output->SetMerge(false);
        m_gaps.Begin();
        const auto start = Clock::now();
        Queued(EVT_CONVERT_ALL);
        testsupport::PumpUntil([] { return RunState == RUN_FINISHED; }, 600000);
        const double seconds = Since(start);
        const double gap = m_gaps.End();
        if (!testsupport::Exists(dir / "big.pdf"))
            std::fprintf(stderr, "the text run wrote no PDF\n");
        Figure("text_20mb_run_s", seconds);
        Figure("text_20mb_max_gap_ms", gap);
    }

    wxArrayString m_paths;
    GapRecorder m_gaps;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ListBenchApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
