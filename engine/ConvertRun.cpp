// Run globals, the conversion worker's callbacks, run and row events, progress reporting.
#include "ConvertRun.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/debug.h>

#include "AppEvents.h"
#include "ConvertMode.h"
#include "PromptService.h"
#include "RunOutputFolders.h"
#include "TaskThread.h"

std::atomic<int> RunState{RUN_IDLE};
std::atomic<bool> ClosingFlag{false};
std::atomic<int> WorkerIdle{1};
std::atomic<bool> MergeFlag{false};

namespace {

// The conversion workers whose threads live, each with the run it works on. Normally one;
// for a moment two, when a new run starts while the old worker's thread is still ending.
struct Worker {
    void* user;
    std::shared_ptr<RunView> view;
    bool ending;  // past its finish hook: its run is over
};
std::mutex g_workerMutex;
std::vector<Worker> g_workers;

// The run a worker works on.
std::shared_ptr<RunView> WorkerView(void* user)
{
    std::lock_guard<std::mutex> lock(g_workerMutex);
    for (const Worker& worker : g_workers)
        if (worker.user == user && !worker.ending)
            return worker.view;
    return nullptr;
}

// The run of a worker that is not yet ending, handed over and marked as ending.
std::shared_ptr<RunView> EndingWorkerView(void* user)
{
    std::lock_guard<std::mutex> lock(g_workerMutex);
    for (Worker& worker : g_workers) {
        if (worker.user == user && !worker.ending) {
            worker.ending = true;
            return std::move(worker.view);
        }
    }
    return nullptr;
}

bool IsRunActive()
{
    std::lock_guard<std::mutex> lock(g_workerMutex);
    return std::any_of(g_workers.begin(), g_workers.end(), [](const Worker& worker) { return !worker.ending; });
}

void QueueTo(wxEvtHandler* handler, wxEvent* event)
{
    if (handler)
        handler->QueueEvent(event);
    else
        delete event;
}

void PostRunEvent(const RunView* view, wxEventType type)
{
    if (!view)
        return;
    QueueTo(view->GetTopHandler(), new wxCommandEvent(type, view->GetTopId()));
}

void PostRowStatus(int kind, int percent)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    auto* event = new GaGridCellRenderCommandEvent(EVT_ROW_STATUS, ID_FILE_LIST);
    event->SetRow(view->GetCurrentRow());
    event->SetColumn(view->GetStatusColumn());
    event->SetKind(kind);
    event->SetInt(percent);
    QueueTo(view->GetListHandler(), event);
}

}  // namespace

void OnConvertThreadCreate(void* user)
{
    std::shared_ptr<RunView> view = GetRunView();
    std::lock_guard<std::mutex> lock(g_workerMutex);
    g_workers.push_back({user, std::move(view), false});
    WorkerIdle = 0;
}

int RunConvertMode(void* user)
{
    std::shared_ptr<RunView> view = WorkerView(user);
    const ConvertModeInfo* mode = view ? view->GetMode() : nullptr;
    // The renames of the run's outputs are made to last once per folder, when the run is
    // over and before it reports finished.
    RunOutputFolders outputs;
    // A run's refusals of its files come as one box per kind once the run is over.
    NoticeBatch notices;
    if (mode && mode->start && user)
        mode->start(*static_cast<const wxArrayInt*>(user));
    return 0;
}

void OnConvertThreadDestroy(void* user)
{
    // Finished before the worker counts as ending: from then on a new run may start and
    // set RunState to RUN_RUNNING, which this hook must not overwrite.
    RunState = RUN_FINISHED;
    std::shared_ptr<RunView> view = EndingWorkerView(user);
    if (!view)
        view = GetRunView();
    // Queued while the worker still counts as alive: a closing frame is still there.
    PostRunEvent(view.get(), EVT_CONVERT_FINISHED);
}

void OnConvertThreadEnded(void* user)
{
    std::lock_guard<std::mutex> lock(g_workerMutex);
    // Its finish hook has marked it ending; the rows address of a newer run may be the same.
    auto it = std::find_if(g_workers.begin(), g_workers.end(),
                           [user](const Worker& worker) { return worker.user == user && worker.ending; });
    if (it != g_workers.end())
        g_workers.erase(it);
    WorkerIdle = g_workers.empty() ? 1 : 0;
}

wxThreadError StartConvertRun(std::shared_ptr<RunView> view)
{
    wxASSERT(wxIsMainThread());
    // Two drivers over one list would write the same outputs and mix their rows' status.
    if (IsRunActive())
        return wxTHREAD_RUNNING;
    // The view holds the run rows for as long as the worker lives: the start hook keeps a
    // reference until the finish hook has run.
    void* rows = view ? const_cast<wxArrayInt*>(&view->GetRunRows()) : nullptr;
    wxEvtHandler* top = view ? view->GetTopHandler() : nullptr;
    const int topId = view ? view->GetTopId() : 0;
    SetRunView(std::move(view));
    RunState = RUN_RUNNING;
    // Handled before the worker exists: no loop turn leaves the panels usable while the
    // worker reads the run, and the finished event can never overtake it.
    if (top) {
        wxCommandEvent started(EVT_CONVERT_STARTED, topId);
        top->ProcessEvent(started);
    }
    auto* task =
        new TaskThread(rows, &RunConvertMode, &OnConvertThreadCreate, &OnConvertThreadDestroy, &OnConvertThreadEnded);
    return task->Start();
}

void PostCurrentRow(int row)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    auto* event = new wxCommandEvent(EVT_ROW_STARTED, ID_FILE_LIST);
    event->SetInt(row);
    QueueTo(view->GetListHandler(), event);
}

void PostConvertFinished()
{
    PostRunEvent(GetRunView().get(), EVT_CONVERT_FINISHED);
}

int ReportProgress(int done, int total)
{
    if (ClosingFlag || RunState == RUN_STOP_REQUESTED)
        return -2;
    // A total of 0 has no percentage; the row keeps what it shows.
    if (total <= 0)
        return 0;
    // Wide arithmetic: large counts must not overflow; truncation toward zero as int does.
    const int64_t percent = static_cast<int64_t>(done) * 100 / total;
    PostRowStatus(STATUS_PERCENT, static_cast<int>(percent));
    return 0;
}

void ReportRowStopped()
{
    PostRowStatus(STATUS_STOPPED, 0);
}

void ReportRowFailed()
{
    PostRowStatus(STATUS_FAILED, 0);
}
