// The run hand-over: row and run events, progress percentages, stop and closing, the
// worker's callbacks and their order, a second run, the captured run, the row texts.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "ConvertMode.h"
#include "ConvertRun.h"
#include "FileRowInfo.h"
#include "PromptService.h"
#include "RecordingHandler.h"
#include "TestSupport.h"
#include "WindowIds.h"

namespace {

// Resets the run globals and installs a captured run whose events go to two recorders.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunState = RUN_IDLE;
        ClosingFlag = false;
        WorkerIdle = 1;
        MergeFlag = false;
        view = MakeView();
        SetRunView(view);
    }

    void TearDown() override
    {
        // A worker that a failed test left behind must not outlive the recorders.
        testsupport::WaitUntil([] { return WorkerIdle == 1; });
        SetRunView(nullptr);
        ConvertMode::Install(nullptr);
        ClosingFlag = false;
        RunState = RUN_IDLE;
    }

    std::shared_ptr<RunSnapshot> MakeView()
    {
        auto snapshot = std::make_shared<RunSnapshot>();
        snapshot->AddRow(1, "/in/b.txt", "b", "/out");
        snapshot->AddRow(4, "/in/e.txt", "e", "/out");
        snapshot->AddRow(6, "/in/g.txt", "g", "/out");
        snapshot->SetOutputDir(0, "/in");
        snapshot->SetRunFileCount(3);
        snapshot->SetStatusColumn(COLUMN_STATUS);
        snapshot->SetHandlers(&list, &top, ID_MAIN_FRAME);
        return snapshot;
    }

    void ExpectStatus(size_t i, int row, int kind, int percent)
    {
        const GaGridCellRenderCommandEvent* event = list.StatusAt(i);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->GetEventType(), EVT_ROW_STATUS);
        EXPECT_EQ(event->GetId(), ID_FILE_LIST);
        EXPECT_EQ(event->GetRow(), row);
        EXPECT_EQ(event->GetColumn(), 4);
        EXPECT_EQ(event->GetKind(), kind);
        EXPECT_EQ(event->GetInt(), percent);
    }

    RecordingHandler list;
    RecordingHandler top;
    std::shared_ptr<RunSnapshot> view;
};

struct PercentCase {
    int done;
    int total;
    int percent;
};

}  // namespace

TEST_F(RunFixture, ProgressSendsTheTruncatedPercentageForTheCurrentRow)
{
    const PercentCase cases[] = {
        {1, 3, 33},
        {2, 3, 66},
        {1, 2, 50},
        {2, 2, 100},
        {1, 1, 100},
        {0, 7, 0},
        // Counts whose product with 100 leaves 32 bits still give the right percentage.
        {30000000, 60000000, 50},
    };
    view->SetCurrentRow(4);
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + "/" + std::to_string(c.total));
        list.Clear();
        EXPECT_EQ(ReportProgress(c.done, c.total), 0);
        ASSERT_EQ(list.Count(), 1u);
        ExpectStatus(0, 4, STATUS_PERCENT, c.percent);
    }
    EXPECT_EQ(top.Count(), 0u);
}

TEST_F(RunFixture, ProgressWithoutATotalSendsNothing)
{
    EXPECT_EQ(ReportProgress(1, 0), 0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(RunFixture, StopAndClosingAnswerMinusTwoAndSendNothing)
{
    view->SetCurrentRow(6);
    RunState = RUN_STOP_REQUESTED;
    EXPECT_EQ(ReportProgress(1, 2), -2);
    EXPECT_EQ(list.Count(), 0u);
    // The stopped mark still goes out while a stop is pending.
    ReportRowStopped();
    ASSERT_EQ(list.Count(), 1u);
    ExpectStatus(0, 6, STATUS_STOPPED, 0);

    list.Clear();
    RunState = RUN_RUNNING;
    ClosingFlag = true;
    EXPECT_EQ(ReportProgress(2, 2), -2);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(RunFixture, RowEventsFollowTheCurrentRow)
{
    view->SetCurrentRow(1);
    ReportRowFailed();
    view->SetCurrentRow(6);
    PostCurrentRow(6);
    ReportProgress(1, 1);
    ASSERT_EQ(list.Count(), 3u);
    ExpectStatus(0, 1, STATUS_FAILED, 0);
    const wxEvent& started = *list.At(1).event;
    EXPECT_EQ(started.GetEventType(), EVT_ROW_STARTED);
    EXPECT_EQ(started.GetId(), ID_FILE_LIST);
    EXPECT_EQ(static_cast<const wxCommandEvent&>(started).GetInt(), 6);
    ExpectStatus(2, 6, STATUS_PERCENT, 100);
}

TEST_F(RunFixture, RunEventsGoToTheTopWindowWithItsId)
{
    PostConvertFinished();
    ASSERT_EQ(top.Count(), 1u);
    EXPECT_EQ(top.At(0).event->GetEventType(), EVT_CONVERT_FINISHED);
    EXPECT_EQ(top.At(0).event->GetId(), ID_MAIN_FRAME);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(RunFixture, NothingIsSentWithoutARunOrWithoutHandlers)
{
    SetRunView(nullptr);
    EXPECT_EQ(ReportProgress(1, 1), 0);
    ReportRowStopped();
    PostCurrentRow(1);
    PostConvertFinished();

    auto silent = std::make_shared<RunSnapshot>();
    SetRunView(silent);
    ReportRowFailed();
    PostConvertFinished();
    EXPECT_EQ(list.Count() + top.Count(), 0u);
}

TEST_F(RunFixture, SnapshotAnswersForRunRowsAndRowZero)
{
    EXPECT_EQ(view->GetRunRows().size(), 3u);
    EXPECT_EQ(view->GetRunRows()[1], 4);
    EXPECT_EQ(view->GetFilePath(4), "/in/e.txt");
    EXPECT_EQ(view->GetCellValue(4, COLUMN_OUTPUT_NAME), "e");
    EXPECT_EQ(view->GetCellValue(4, COLUMN_FILE_NAME), "");
    EXPECT_EQ(view->GetOutputDir(6), "/out");
    // Row 0 is not in the run, yet its output folder was captured for the merged runs.
    EXPECT_EQ(view->GetOutputDir(0), "/in");
    EXPECT_EQ(view->GetFilePath(0), "");
    EXPECT_EQ(view->GetFilePath(5), "");
    EXPECT_EQ(view->GetRunFileCount(), 3);
}

namespace {

// A scripted driver: remembers what it got and reports like a driver does.
struct ScriptedRun {
    std::mutex mutex;
    std::vector<int> rows;
    bool onMainThread = true;
    int calls = 0;
};
ScriptedRun g_script;

void ScriptedStart(const wxArrayInt& rows)
{
    {
        std::lock_guard<std::mutex> lock(g_script.mutex);
        g_script.rows.assign(rows.begin(), rows.end());
        g_script.onMainThread = wxThread::IsMain();
        ++g_script.calls;
    }
    std::shared_ptr<RunView> view = GetRunView();
    for (int row : rows) {
        view->SetCurrentRow(row);
        PostCurrentRow(row);
        ReportProgress(1, 1);
    }
}

const ConvertModeInfo& ScriptedMode()
{
    static const ConvertModeInfo mode = [] {
        ConvertModeInfo info = ConvertMode::Text();
        info.start = &ScriptedStart;
        return info;
    }();
    return mode;
}

}  // namespace

TEST_F(RunFixture, ARunDrivesTheModeOnTheWorkerAndFinishesInOrder)
{
    {
        std::lock_guard<std::mutex> lock(g_script.mutex);
        g_script.rows.clear();
        g_script.onMainThread = true;
        g_script.calls = 0;
    }
    // The worker runs the mode of its snapshot, whatever the GUI installs meanwhile.
    view->SetMode(&ScriptedMode());
    ConvertMode::Install(&ConvertMode::Mobi());
    ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return top.CountOf(EVT_CONVERT_FINISHED) == 1; }));
    ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));

    {
        std::lock_guard<std::mutex> lock(g_script.mutex);
        EXPECT_EQ(g_script.rows, (std::vector<int>{1, 4, 6}));
        EXPECT_FALSE(g_script.onMainThread);
    }
    // Two events per row, all queued before the finished event.
    ASSERT_EQ(list.Count(), 6u);
    ExpectStatus(5, 6, STATUS_PERCENT, 100);
    // The started event is handled on this thread before the worker exists; the finished
    // event after RunState is RUN_FINISHED but while the worker still counts as alive, so a
    // closing frame cannot be gone yet.
    ASSERT_EQ(top.Count(), 2u);
    EXPECT_EQ(top.At(0).event->GetEventType(), EVT_CONVERT_STARTED);
    EXPECT_EQ(top.At(0).runState, RUN_RUNNING);
    EXPECT_TRUE(top.At(0).onMainThread);
    EXPECT_EQ(top.At(1).event->GetEventType(), EVT_CONVERT_FINISHED);
    EXPECT_EQ(top.At(1).runState, RUN_FINISHED);
    EXPECT_EQ(top.At(1).workerIdle, 0);
    EXPECT_FALSE(top.At(1).onMainThread);
    EXPECT_EQ(top.At(1).event->GetId(), ID_MAIN_FRAME);
    EXPECT_LT(top.At(0).sequence, list.At(0).sequence);
    EXPECT_GT(top.At(1).sequence, list.At(5).sequence);
    EXPECT_LT(top.At(0).sequence, list.At(0).sequence);
    EXPECT_GT(top.At(1).sequence, list.At(5).sequence);

    // A second run starts from a finished one and runs just the same.
    EXPECT_EQ(RunState, RUN_FINISHED);
    EXPECT_EQ(WorkerIdle, 1);
    auto second = std::make_shared<RunSnapshot>();
    second->AddRow(2, "/in/c.txt", "c", "/out");
    second->SetStatusColumn(COLUMN_STATUS);
    second->SetMode(&ScriptedMode());
    second->SetHandlers(&list, &top, ID_MAIN_FRAME);
    list.Clear();
    ASSERT_EQ(StartConvertRun(second), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return top.CountOf(EVT_CONVERT_FINISHED) == 2; }));
    ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
    std::lock_guard<std::mutex> lock(g_script.mutex);
    EXPECT_EQ(g_script.calls, 2);
    EXPECT_EQ(g_script.rows, (std::vector<int>{2}));
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(RunState, RUN_FINISHED);
}

TEST_F(RunFixture, AModeWithoutDriverStillEndsItsRun)
{
    ConvertModeInfo withoutDriver = ConvertMode::Mobi();
    withoutDriver.start = nullptr;
    for (const ConvertModeInfo* mode :
         {static_cast<const ConvertModeInfo*>(&withoutDriver), static_cast<const ConvertModeInfo*>(nullptr)}) {
        SCOPED_TRACE(mode ? "a mode without driver" : "no mode");
        top.Clear();
        view->SetMode(mode);
        ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return top.CountOf(EVT_CONVERT_FINISHED) == 1; }));
        ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
        EXPECT_EQ(RunState, RUN_FINISHED);
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_EQ(top.Count(), 2u);
    }
}

TEST_F(RunFixture, TheStartedEventIsHandledOnceBeforeTheWorkerExists)
{
    view->SetMode(&ScriptedMode());
    int handled = 0;
    int idleWhenHandled = -1;
    wxEvtHandler frame;
    frame.Bind(EVT_CONVERT_STARTED, [&](wxCommandEvent& event) {
        ++handled;
        idleWhenHandled = WorkerIdle;
        EXPECT_EQ(event.GetId(), ID_MAIN_FRAME);
    });
    view->SetHandlers(&list, &frame, ID_MAIN_FRAME);
    ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(idleWhenHandled, 1);
    ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
    // Nothing more is queued for it: the finished event is the frame's only queued one.
    frame.ProcessPendingEvents();
    EXPECT_EQ(handled, 1);
}

namespace {

std::atomic<bool> g_runCleanedUp{false};

// The worker's thread takes its time to end after the run, as a library's per-thread
// clean-up may.
void StartEndingSlowly(const wxArrayInt&)
{
    testsupport::SlowThreadExit(&g_runCleanedUp, 2000);
}

}  // namespace

TEST_F(RunFixture, TheWorkerIsIdleOnlyOnceItsThreadHasEnded)
{
    ConvertModeInfo mode = ConvertMode::Text();
    mode.start = &StartEndingSlowly;
    view->SetMode(&mode);
    g_runCleanedUp = false;
    const size_t threads = testsupport::ThreadCount();
    ASSERT_EQ(StartConvertRun(view), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(testsupport::WaitUntil([] { return WorkerIdle == 1; }));
    // A closing frame destroys itself now: nothing of the thread's own clean-up is left,
    // only the last steps of the C library and the kernel, which take moments.
    EXPECT_TRUE(g_runCleanedUp);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::ThreadCount() == threads; }, 500));
    EXPECT_EQ(top.CountOf(EVT_CONVERT_FINISHED), 1u);
}

TEST_F(RunFixture, WithoutAGuiTheStandardPromptAnswersWithoutHanging)
{
    PromptRequest question;
    question.message = "replace?";
    question.style = wxYES_NO;
    int answer = 0;
    std::thread([&] { answer = PromptService::Get().Ask(question); }).join();
    EXPECT_EQ(answer, wxNO);
    PromptService::Get().Tell(question);
}

TEST_F(RunFixture, AnOldWorkerFinishingLateLeavesTheNewOneAlive)
{
    // The hooks as two overlapping workers call them: the first run's worker is still in
    // its finish hook when the GUI thread has already built the second run's thread. A
    // worker is idle only once its thread has ended, not when its run is over.
    int first = 0;
    int second = 0;
    OnConvertThreadCreate(&first);
    EXPECT_EQ(WorkerIdle, 0);
    OnConvertThreadCreate(&second);
    OnConvertThreadDestroy(&first);
    OnConvertThreadEnded(&first);
    EXPECT_EQ(WorkerIdle, 0);
    OnConvertThreadDestroy(&second);
    EXPECT_EQ(WorkerIdle, 0);
    OnConvertThreadEnded(&second);
    EXPECT_EQ(WorkerIdle, 1);
    EXPECT_EQ(top.CountOf(EVT_CONVERT_FINISHED), 2u);
}

TEST_F(RunFixture, NoSecondRunStartsWhileAWorkerStillConverts)
{
    int running = 0;
    const size_t threads = testsupport::ThreadCount();
    OnConvertThreadCreate(&running);
    RunState = RUN_STOP_REQUESTED;
    auto other = MakeView();
    EXPECT_EQ(StartConvertRun(other), wxTHREAD_RUNNING);
    EXPECT_EQ(GetRunView(), view);
    EXPECT_EQ(RunState, RUN_STOP_REQUESTED);
    EXPECT_EQ(top.Count(), 0u);
    // Once that worker is past its finish hook, the next run may begin, while its thread
    // is still ending.
    OnConvertThreadDestroy(&running);
    // A scripted driver: the real one would convert the fixture's made-up paths.
    other->SetMode(&ScriptedMode());
    EXPECT_EQ(StartConvertRun(other), wxTHREAD_NO_ERROR);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return top.CountOf(EVT_CONVERT_FINISHED) == 2; }));
    // The new worker's thread has ended, the old one's not yet: the program still waits.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::ThreadCount() == threads; }));
    EXPECT_EQ(WorkerIdle, 0);
    OnConvertThreadEnded(&running);
    EXPECT_EQ(WorkerIdle, 1);
}

TEST(AppEvents, EveryTypeIsDistinct)
{
    const wxEventType types[] = {EVT_ADD_FILES,    EVT_CONVERT_FINISHED, EVT_CONVERT_STARTED, EVT_CONVERT_ALL,
                                 EVT_SELECT_ALL,   EVT_INVERT_SELECTION, EVT_ROW_STATUS,      EVT_ROW_STARTED,
                                 EVT_TYPE_CHANGED, EVT_UPDATE_RESULT};
    const std::set<wxEventType> seen(std::begin(types), std::end(types));
    EXPECT_EQ(seen.size(), std::size(types));
    EXPECT_EQ(seen.count(wxEVT_NULL), 0u);
}

TEST(AppEvents, RowStatusEventKeepsItsFieldsWhenCopied)
{
    GaGridCellRenderCommandEvent event;
    EXPECT_EQ(event.GetEventType(), EVT_ROW_STATUS);
    EXPECT_EQ(event.GetKind(), STATUS_PERCENT);
    event.SetRow(3);
    event.SetColumn(4);
    event.SetKind(STATUS_FAILED);
    event.SetInt(40);
    std::unique_ptr<wxEvent> copy(event.Clone());
    auto* status = dynamic_cast<GaGridCellRenderCommandEvent*>(copy.get());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetRow(), 3);
    EXPECT_EQ(status->GetColumn(), 4);
    EXPECT_EQ(status->GetKind(), STATUS_FAILED);
    EXPECT_EQ(status->GetInt(), 40);
}

namespace {

struct RowCase {
    std::string path;
    bool valid;  // a row may be made of it
    const char* name;
    const char* size;
    const char* folder;
};

void CheckRow(const RowCase& c)
{
    const wxString path = wxString::FromUTF8(c.path);
    const AddedFile file = ConvertMode::MakeRow(&ConvertMode::Text(), path);
    EXPECT_EQ(file.path, path);
    EXPECT_EQ(file.valid, c.valid);
    if (!c.valid) {
        EXPECT_TRUE(file.row.empty());
        return;
    }
    const FileRowInfo& row = file.row;
    ASSERT_EQ(row.size(), 4u);
    EXPECT_EQ(row[FILE_ROW_PATH], path);
    EXPECT_EQ(row[FILE_ROW_NAME], wxString::FromUTF8(c.name));
    EXPECT_EQ(row[FILE_ROW_SIZE], c.size);
    EXPECT_EQ(row[FILE_ROW_FOLDER], wxString::FromUTF8(c.folder));
}

}  // namespace

TEST(FileRow, NameSizeAndFolderOfAPath)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "notes.final.txt", std::string(1024, 'x'));
    testsupport::WriteFile(dir / "short.txt", "abc");
    testsupport::WriteFile(dir / "empty.txt", "");
    testsupport::MakeDirs(dir / "folder.txt");
    // A relative path would find this file in the working folder; it is no file anybody chose.
    testsupport::WorkingFolder here(dir.path());
    const RowCase cases[] = {
        {dir / "notes.final.txt", true, "notes.final.txt", "1.0KB", dir.path().c_str()},
        {dir / "short.txt", true, "short.txt", "3.0B", dir.path().c_str()},
        {dir / "empty.txt", false, "", "", ""},
        {dir / "missing.txt", false, "", "", ""},
        {dir / "folder.txt", false, "", "", ""},
        {"short.txt", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.path);
        CheckRow(c);
    }

    // The texts alone: without a "/" the name is the whole path and the folder is empty.
    EXPECT_EQ(MakeFileRow("loose.txt", 2048), wxSplit("loose.txt|loose.txt|2.0KB|", '|', '\0'));
    EXPECT_EQ(MakeFileRow("/top.txt", 0), wxSplit("/top.txt|top.txt|0.0B|", '|', '\0'));
}
