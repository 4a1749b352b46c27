// The main frame: its panels at their ids and places, the start mode, the mode switch, the
// run lock, closing while idle and during a run, and a look at the window with some rows.
#include <chrono>
#include <thread>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/menu.h>

#include <map>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "ConvertRun.h"
#include "DomainInterface.h"
#include "GuiTestSupport.h"
#include "MainWindowTestSupport.h"
#include "NyGridCellRenderer.h"
#include "NyMenuBar.h"
#include "PuGrid.h"
#include "ScreenCapture.h"
#include "SelectWindowEPUB.h"
#include "WindowIds.h"

using namespace mainwindowtest;

namespace {

// Some tests here install the fake driver. TearDown puts the text driver back before the base
// teardown, so the next test starts from text mode.
class FrameTest : public MainFrameTest {
protected:
    void TearDown() override
    {
        ConvertMode::Install(&ConvertMode::Text());
        MainFrameTest::TearDown();
    }

    // The event's id carries the mode id. ProcessEvent handles it synchronously, so the switch is
    // done when this returns.
    void SwitchTo(int modeId)
    {
        wxCommandEvent event(EVT_TYPE_CHANGED, modeId);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    // Starts a run of the fake driver over every row through the list, as the Start button does.
    void StartFakeRun()
    {
        // Clears the fake driver's flags from earlier tests, so entered, release and answer start
        // fresh.
        FakeRun::Reset();
        ConvertMode::Install(&FakeRun::Mode());
        // Merging is turned off before the run starts.
        MergeFlag = false;
        wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
        convertAll.SetInt(1);
        // ProcessEvent runs the handler synchronously, so the run has already started and locked
        // the panels when StartFakeRun returns.
        List()->GetEventHandler()->ProcessEvent(convertAll);
    }

    // True once the frame's weak reference has emptied within the time given.
    bool Destroyed(int timeoutMs)
    {
        return testsupport::PumpUntil([this] { return !m_frameRef; }, timeoutMs);
    }
};

TEST_F(FrameTest, OpensWithEveryPanelInPlace)
{
    EXPECT_EQ(ID_MAIN_FRAME, m_frame->GetId());
    EXPECT_EQ("Brivexa Folionix", m_frame->GetTitle());
    EXPECT_EQ(wxSize(800, 580), m_frame->GetClientSize());

    // The expected places come from the theme's layout file in the stage folder. Its entry names
    // are used exactly as written there.
    DomainInterface layout(testsupport::StageDir() + "/Themes/face.xml");
    struct PanelCase {
        int id;
        const char* path;
    };
    for (const PanelCase& c :
         {PanelCase{ID_TITLE_BAR, "titlebar"}, PanelCase{ID_MENU_BAR, "menubar"}, PanelCase{ID_MODE_BAR, "radiobar"},
          PanelCase{ID_FILE_LIST, "selectwidow"}, PanelCase{ID_TOOL_BAR, "toolbar"},
          PanelCase{ID_OUTPUT_PANEL, "outputwindow"}, PanelCase{ID_START_PANEL, "startwinow"}}) {
        SCOPED_TRACE(c.path);
        wxWindow* panel = Panel(c.id);
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(ID_ROOT_PANEL, panel->GetParent()->GetId());
        const LayoutRect r = layout.GetLayoutRect(c.path);
        // A positive width is required before comparing, so an entry the layout lacks cannot pass
        // by matching an empty rectangle.
        ASSERT_GT(r.width, 0);
        EXPECT_EQ(wxRect(r.x, r.y, r.width, r.height), panel->GetRect());
    }
    wxWindow* root = Panel(ID_ROOT_PANEL);
    ASSERT_NE(nullptr, root);
    // The root panel fills the whole 800x580 client area found above.
    EXPECT_EQ(wxRect(0, 0, 800, 580), root->GetRect());
}

TEST_F(FrameTest, StartsInTextModeWithMergingAndAnEmptyHiddenList)
{
    EXPECT_EQ(MODE_TEXT, ConvertMode::GetModeId());
    EXPECT_TRUE(MergeFlag);
    SelectWindowEPUB* list = List();
    ASSERT_NE(nullptr, list);
    PuGrid* grid = list->GetGrid();
    EXPECT_EQ(ID_FILE_GRID, grid->GetId());
    EXPECT_FALSE(grid->IsShown());
    EXPECT_EQ(0, grid->GetNumberRows());
    EXPECT_EQ(4, list->GetStatusColumn());
    // The count is -1 because no run has happened yet.
    EXPECT_EQ(-1, list->GetRunFileCount());
    const std::pair<const char*, int> columns[] = {
        {"File Name", 200}, {"Size", 111}, {"Output Type", 111}, {"Output Name", 160}, {"Status", 168}};
    ASSERT_EQ(5, grid->GetNumberCols());
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(columns[column].first, grid->GetColLabelValue(column));
        EXPECT_EQ(columns[column].second, grid->GetColSize(column));
    }
    EXPECT_EQ(wxArrayString(1, "PDF"), list->GetOutputTypes());
}

TEST_F(FrameTest, ModeSwitchResetsRowsAndFollowsMerge)
{
    Add({MakeFile("first.txt"), MakeFile("second.txt")});
    // A user-given output name on row 1. It must survive every mode switch below.
    List()->GetGrid()->SetCellValue(1, 3, "renamed");
    // The progress event is queued, and the counter waits until the list has handled it, so the
    // renderer shows 40 before the switches begin.
    auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
    event->SetRow(0);
    event->SetColumn(4);
    event->SetInt(40);
    testsupport::EventCounter statusSeen(List()->GetEventHandler(), EVT_ROW_STATUS);
    List()->GetEventHandler()->QueueEvent(event);
    ASSERT_TRUE(statusSeen.WaitFor(1));
    auto* renderer = dynamic_cast<NyGridCellRenderer*>(List()->GetGrid()->GetRenderer(0, COLUMN_STATUS));
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(40, renderer->m_percent);
    // The status text is overwritten so that "Not Converted" can only come from the switch
    // resetting it.
    List()->GetGrid()->SetCellValue(0, 4, " ");

    struct SwitchCase {
        int mode;
        bool merge;
    };
    // MOBI, IMAGE and MOBI again turn merging off, on and off again; WORD and TEXT leave it on.
    // Each direction of the change is checked.
    for (const SwitchCase& c :
         {SwitchCase{MODE_MOBI, false}, SwitchCase{MODE_IMAGE, true}, SwitchCase{MODE_MOBI, false},
          SwitchCase{MODE_WORD, true}, SwitchCase{MODE_TEXT, true}}) {
        SCOPED_TRACE(c.mode);
        SwitchTo(c.mode);
        EXPECT_EQ(c.mode, ConvertMode::GetModeId());
        EXPECT_EQ(c.merge, MergeFlag.load());
        auto* merge = dynamic_cast<wxCheckBox*>(Panel(ID_MERGE_BOX));
        ASSERT_NE(nullptr, merge);
        // The merge box is shown and checked exactly when MergeFlag is set.
        EXPECT_EQ(c.merge, merge->IsShown());
        EXPECT_EQ(c.merge, merge->GetValue());
        ASSERT_EQ(2, List()->GetRowCount());
        EXPECT_EQ("first.txt", List()->GetCellValue(0, COLUMN_FILE_NAME));
        EXPECT_EQ("renamed", List()->GetCellValue(1, COLUMN_OUTPUT_NAME));
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ("PDF", List()->GetCellValue(row, COLUMN_OUTPUT_TYPE));
            EXPECT_EQ("Not Converted", List()->GetCellValue(row, COLUMN_STATUS));
            EXPECT_TRUE(List()->GetGrid()->IsReadOnly(row, 4));
        }
        // The switch also resets the renderer's progress to 0.
        EXPECT_EQ(0, renderer->m_percent);
    }
}

// The menu items' enabled states, in id order from 500 to 512 ("Check for Update" waits for
// the update check and is left out); with `commands` given: as they should be with the
// file-list commands on or off.
std::map<int, bool> MenuItemStates(MainFrameFOLIONIX* frame, int commands = -1)
{
    // For each non-separator item in the File and Edit menus, this reads the actual enabled state.
    // When commands is given, it instead builds the expected state: open-log-folder, Exit and
    // Preference are always enabled, and every other item is enabled only when commands is 1.
    std::map<int, bool> states;
    NyMenuBar* bar = frame->GetSkinMenuBar();
    for (wxMenu* menu : {bar->GetFileMenu(), bar->GetEditMenu()})
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                states[item->GetId()] =
                    commands < 0 ? item->IsEnabled()
                                 : (item->GetId() == ID_ITEM_OPEN_LOG_FOLDER || item->GetId() == ID_ITEM_EXIT ||
                                    item->GetId() == ID_ITEM_PREFERENCE || commands == 1);
    return states;
}

TEST_F(FrameTest, RunLocksPanelsAtOnceAndFinishUnlocks)
{
    Add({MakeFile("one.txt")});
    StartFakeRun();
    // No event loop turn yet: the run already owns the list.
    EXPECT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_TRUE(List()->IsBusy());
    // Tool bar buttons, mode bar; the output panel's radios, Browse and merge box; the menu
    // bar's file-list commands (the bar itself stays usable: Exit, Help).
    for (int id : {int(ID_TOOL_ADD_FILE), int(ID_TOOL_ADD_FOLDER), int(ID_TOOL_DELETE), int(ID_TOOL_CLEAR_ALL),
                   int(MODE_TEXT), int(MODE_IMAGE), int(MODE_WORD), int(MODE_MOBI), int(ID_SOURCE_RADIO),
                   int(ID_CUSTOM_RADIO), int(ID_BROWSE), int(ID_MERGE_BOX)})
        EXPECT_FALSE(Panel(id)->IsEnabled()) << id;
    // Only the file-list items are disabled. The three items always enabled stay usable during the
    // run.
    EXPECT_EQ(MenuItemStates(m_frame, 0), MenuItemStates(m_frame));

    // Once the worker has entered the fake driver, Settle delivers its queued started event. That
    // event must not release the lock.
    ASSERT_TRUE(testsupport::PumpUntil([] { return FakeRun::entered.load(); }));
    testsupport::Settle();
    EXPECT_TRUE(List()->IsBusy()) << "the queued started event keeps the lock";
    // Releasing the fake worker lets it finish, and finishing unlocks the list.
    FakeRun::release = true;
    ASSERT_TRUE(testsupport::PumpUntil([this] { return !List()->IsBusy(); }));
    EXPECT_EQ(RUN_FINISHED, RunState.load());
    // The menu bar panel appears only here: it stays enabled during the run too.
    for (int id : {int(ID_MENU_BAR), int(ID_TOOL_ADD_FILE), int(ID_TOOL_ADD_FOLDER), int(ID_TOOL_DELETE),
                   int(ID_TOOL_CLEAR_ALL), int(MODE_TEXT), int(MODE_IMAGE), int(MODE_WORD), int(MODE_MOBI),
                   int(ID_SOURCE_RADIO), int(ID_CUSTOM_RADIO), int(ID_MERGE_BOX)})
        EXPECT_TRUE(Panel(id)->IsEnabled()) << id;
    EXPECT_EQ(MenuItemStates(m_frame, 1), MenuItemStates(m_frame));
}

TEST_F(FrameTest, ClosingWhileIdleIsImmediate)
{
    m_frame->Close();
    // With no run going, Close destroys the frame without a question and without setting the
    // closing flag.
    EXPECT_TRUE(Destroyed(1000));
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_FALSE(ClosingFlag.load());
}

const char kExitQuestion[] = "The file is converting, do you want to exit this program?";

TEST_F(FrameTest, ClosingDuringRunAsksAndWaitsForTheWorker)
{
    Add({MakeFile("one.txt")});
    StartFakeRun();
    ASSERT_TRUE(testsupport::PumpUntil([] { return FakeRun::entered.load(); }));

    // Cancel keeps the frame shown and the run going, and the closing flag stays clear.
    m_dialogs.Answer(wxID_CANCEL);
    m_frame->Close();
    EXPECT_EQ(std::vector<std::string>{kExitQuestion}, m_dialogs.Shown());
    testsupport::Settle();
    ASSERT_TRUE(m_frameRef);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_EQ(RUN_RUNNING, RunState.load());
    EXPECT_FALSE(ClosingFlag.load());

    // OK hides the frame at once and sets the closing flag. The frame is kept until the worker,
    // which is still inside the fake driver, ends.
    m_dialogs.Answer(wxID_OK);
    m_frame->Close();
    EXPECT_EQ(2u, m_dialogs.Shown().size());
    EXPECT_TRUE(ClosingFlag.load());
    ASSERT_TRUE(m_frameRef);
    EXPECT_FALSE(m_frame->IsShown()) << "hidden at once";
    testsupport::Settle();
    EXPECT_TRUE(m_frameRef) << "the frame outlives the worker";
    EXPECT_EQ(0, WorkerIdle.load());

    FakeRun::release = true;
    // After release, the frame is destroyed and the worker reports idle.
    EXPECT_TRUE(Destroyed(3000));
    EXPECT_EQ(1, WorkerIdle.load());
}

TEST_F(FrameTest, ClosingAfterStopAsksNothingButWaits)
{
    Add({MakeFile("one.txt")});
    StartFakeRun();
    ASSERT_TRUE(testsupport::PumpUntil([] { return FakeRun::entered.load(); }));
    // After a stop has been requested, Close asks nothing. It still hides the frame and waits for
    // the worker.
    RunState = RUN_STOP_REQUESTED;
    m_frame->Close();
    EXPECT_TRUE(m_dialogs.Shown().empty());
    EXPECT_FALSE(m_frame->IsShown());
    EXPECT_TRUE(ClosingFlag.load()) << "a question from the worker now gets its answer without a box";
    testsupport::Settle();
    EXPECT_TRUE(m_frameRef);
    FakeRun::release = true;
    EXPECT_TRUE(Destroyed(3000));
}

// The worker waits for the user's answer while the user closes the window: nobody may
// wait for the other.
TEST_F(FrameTest, ClosingWhileWorkerWaitsForAnAnswerDoesNotHang)
{
    Add({MakeFile("one.txt")});
    FakeRun::Reset();
    FakeRun::ask = true;
    ConvertMode::Install(&FakeRun::Mode());
    MergeFlag = false;
    wxCommandEvent convertAll(EVT_CONVERT_ALL, ID_FILE_LIST);
    List()->GetEventHandler()->ProcessEvent(convertAll);
    // Wait without running the event loop until the worker is blocked in its question,
    // so the question is still pending when the window closes.
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return FakeRun::entered && FakeRun::workerThread != 0 && ThreadBlocked(FakeRun::workerThread); }));

    m_dialogs.Answer(wxID_OK);
    m_frame->Close();
    // The worker got its closing answer without a box and now waits only to be released.
    ASSERT_TRUE(testsupport::PumpUntil([] { return FakeRun::answer != 0; }, 2000));
    // The pending question is answered with wxNO from the closing flag, with no box shown.
    EXPECT_EQ(wxNO, FakeRun::answer.load());
    FakeRun::release = true;
    EXPECT_TRUE(Destroyed(3000));
    // The exit question is the only box ever shown. The worker's own question never became one.
    EXPECT_EQ(std::vector<std::string>{kExitQuestion}, m_dialogs.Shown());
}

TEST_F(FrameTest, ScreenshotWithRows)
{
    Add({MakeFile("Annual report.txt", std::string(250000, 'a')), MakeFile("Notes.txt"),
         MakeFile("Holiday list.txt", std::string(3000, 'h'))});
    // As in a run: the row starts (its own text goes), then its progress comes.
    auto* started = new wxCommandEvent(EVT_ROW_STARTED, ID_FILE_LIST);
    started->SetInt(1);
    List()->GetEventHandler()->QueueEvent(started);
    auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
    event->SetRow(1);
    event->SetColumn(4);
    event->SetInt(40);
    List()->GetEventHandler()->QueueEvent(event);
    m_frame->Raise();
    testsupport::Settle();
    // The list shows: its header's grey and the orange bar of the second row.
    auto orange = [](const wxImage& shot) {
        int count = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x)
                if (shot.GetRed(x, y) == 252 && shot.GetGreen(x, y) == 156 && shot.GetBlue(x, y) == 0)
                    ++count;
        return count;
    };
    // 40% of the 168-pixel status column is 40*168/100 = 67 in integer arithmetic, and 67*20 =
    // 1340. More orange pixels than that must be captured.
    const int bar = 40 * 168 / 100 * 20;
    const wxRect area(m_frame->GetScreenPosition(), m_frame->GetSize());
    // The capture is repeated until the orange count passes the threshold, so a window still
    // drawing is not judged too early.
    const wxImage shot = testsupport::CaptureWhen(area, [&](const wxImage& image) { return orange(image) > bar; });
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GT(orange(shot), bar);
    // The screenshot is saved next to the test program.
    const std::string out = testsupport::SelfDir() + "/mainwindow-rows.png";
    EXPECT_TRUE(shot.SaveFile(out, wxBITMAP_TYPE_PNG)) << out;
}

}  // namespace
