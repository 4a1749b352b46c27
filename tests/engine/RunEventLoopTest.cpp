// A run in a real event loop: the worker's row and run events reach handlers bound the
// way the file list and the frame bind them, on the GUI thread, with their fields intact.
#include <vector>

#include <gtest/gtest.h>
#include <wx/event.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "GuiTestSupport.h"
#include "WindowIds.h"

namespace {

// One record per event that reaches ListSink. Type 0 is a started row and type 1 is a status. For
// type 0, column and kind are -1.
struct Seen {
    int type;  // 0 started, 1 status
    int row;
    int column;
    int kind;
    int value;
    bool onMainThread;
};

// Bound through an event table, as the file list's status renderer is.
class ListSink : public wxEvtHandler {
public:
    std::vector<Seen> seen;

private:
    void OnStatus(GaGridCellRenderCommandEvent& event)
    {
        seen.push_back({1, event.GetRow(), event.GetColumn(), event.GetKind(), event.GetInt(), wxThread::IsMain()});
    }
    void OnStarted(wxCommandEvent& event)
    {
        // A started row keeps the event's int as its row and the event's id as its value. The test
        // expects that id to be ID_FILE_LIST.
        seen.push_back({0, event.GetInt(), -1, -1, event.GetId(), wxThread::IsMain()});
    }
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(ListSink, wxEvtHandler)
    EVT_GA_GRID_CELL_RENDER(wxID_ANY, ListSink::OnStatus)
    EVT_COMMAND(wxID_ANY, EVT_ROW_STARTED, ListSink::OnStarted)
wxEND_EVENT_TABLE()

void TwoRowDriver(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    view->SetCurrentRow(rows[0]);
    // Only the first row gets a started event. ReportProgress(1, 3) shows as 33, and
    // ReportRowFailed shows as STATUS_FAILED with value 0, both on row 2.
    PostCurrentRow(rows[0]);
    ReportProgress(1, 3);
    ReportRowFailed();
    // Row 5 is switched to without a started event, so the expected list has a single type-0
    // entry. ReportProgress(2, 2) then shows as 100 on row 5.
    view->SetCurrentRow(rows[1]);
    ReportProgress(2, 2);
}

}  // namespace

TEST(RunEventLoop, WorkerEventsArriveOnTheGuiThreadIntact)
{
    // Static, so the address given to Install and SetMode stays valid for the whole run. This is
    // the Image mode with its start replaced by TwoRowDriver.
    static const ConvertModeInfo mode = [] {
        ConvertModeInfo info = ConvertMode::Image();
        info.start = &TwoRowDriver;
        return info;
    }();
    ConvertMode::Install(&mode);
    // Cleared so that a closing flag left by an earlier test cannot cut this run short.
    ClosingFlag = false;

    ListSink list;
    wxEvtHandler top;
    int started = 0, finished = 0;
    int finishedId = 0;
    top.Bind(EVT_CONVERT_STARTED, [&](wxCommandEvent&) { ++started; });
    top.Bind(EVT_CONVERT_FINISHED, [&](wxCommandEvent& event) {
        ++finished;
        finishedId = event.GetId();
    });

    auto view = std::make_shared<RunSnapshot>();
    view->AddRow(2, "/in/c.png", "c", "/out");
    view->AddRow(5, "/in/f.png", "f", "/out");
    view->SetStatusColumn(COLUMN_STATUS);
    view->SetMode(&mode);
    view->SetHandlers(&list, &top, ID_MAIN_FRAME);
    ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
    // Worker events are only handled while the loop is pumped. The test waits for both the
    // finished event and an idle worker before it reads what was seen.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return finished == 1 && WorkerIdle == 1; }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finishedId, ID_MAIN_FRAME);

    ASSERT_EQ(list.seen.size(), 4u);
    const Seen expected[] = {
        {0, 2, -1, -1, ID_FILE_LIST, true},
        {1, 2, 4, STATUS_PERCENT, 33, true},
        {1, 2, 4, STATUS_FAILED, 0, true},
        {1, 5, 4, STATUS_PERCENT, 100, true},
    };
    for (size_t i = 0; i < list.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.seen[i].type, expected[i].type);
        EXPECT_EQ(list.seen[i].row, expected[i].row);
        EXPECT_EQ(list.seen[i].column, expected[i].column);
        EXPECT_EQ(list.seen[i].kind, expected[i].kind);
        EXPECT_EQ(list.seen[i].value, expected[i].value);
        EXPECT_TRUE(list.seen[i].onMainThread);
    }
    // The global run view and mode are cleared so that later tests start without them.
    SetRunView(nullptr);
    ConvertMode::Install(nullptr);
}
