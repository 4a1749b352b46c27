// The conversion engine's hand-over between the GUI thread and the conversion worker:
// run globals, the worker's callbacks, run and row events, progress reporting.
//
// Threads
// -------
// A run converts on one detached TaskThread while the GUI thread keeps the window alive.
// The worker never touches a widget, never finds a window by id and never shows a box:
//
// * The run is a snapshot. When the file list starts a run, it fills a RunSnapshot on the
//   GUI thread: for each run row the path, the output name (column 3) and the output
//   folder, list row 0's output folder, the merged name, the run file count, the status
//   column, the conversion mode, the merge choice, and the event handlers of the list and
//   of the top window. StartConvertRun makes it the current RunView, has the top window
//   handle the started event and starts the worker. The worker and the drivers read the
//   run only through the view (GetFilePath, GetCellValue, GetOutputDir, GetMergedName,
//   GetRunFileCount, GetMode, IsMerge, the current row), so a user who edits a cell or
//   ticks "Merge into one file" meanwhile changes nothing under the worker's feet.
//
// * The run globals (RunState, ClosingFlag, WorkerIdle, MergeFlag) are std::atomic; the
//   current conversion mode is one atomic pointer to a constant per-mode record
//   (ConvertMode::Install). MergeFlag and the mode are the GUI's settings for the next
//   run; a running worker polls only the stop and closing requests.
//
// * Everything the worker shows goes to the GUI thread as a heap event queued
//   (wxEvtHandler::QueueEvent) on a handler the snapshot captured on the GUI thread:
//   EVT_ROW_STARTED and EVT_ROW_STATUS on the list, EVT_CONVERT_FINISHED on the top
//   window. A queued event belongs to its receiver from then on.
//
// * Questions and refusals go through the PromptService. On the GUI thread it shows the
//   box directly; from a worker it hands the box to the GUI thread (CallAfter) and waits
//   for the answer, or, for a refusal, does not wait. Once ClosingFlag is set it answers
//   at once without a box (the replace question answers No), and BeginClosing wakes a
//   worker that is already waiting, so a closing window never deadlocks with a worker.
//   The frame therefore starts a close with BeginClosing(), never by waiting on the GUI
//   thread for a worker that may itself be waiting for the GUI thread.
//
// * End of a run, on the worker: each output folder of the run is synced once (the
//   writers sync only their files; a folder refusing it fails no row), then RunState :=
//   RUN_FINISHED, then EVT_CONVERT_FINISHED is queued (finish hook), and only once the
//   worker's thread has left wxWidgets behind WorkerIdle := 1 (end hook, TaskThread.h). A
//   closing frame waits for WorkerIdle before it destroys itself, so nothing is ever queued
//   to a window that may already be gone, and the program cannot tear wxWidgets down under
//   the thread. A second run may start as soon as the finished event has been handled (not
//   before: StartConvertRun refuses while a worker is still converting), and the worker
//   count behind WorkerIdle keeps the late end of the old worker's thread from marking the
//   new one idle.
//
// * Texts for the converter libraries (author, title, passwords) are UTF-8 whatever the
//   locale; paths go over as the file system's own bytes (NarrowText.h). A path that no
//   file can have fails its row instead of going over as "".
#pragma once

#include <atomic>
#include <memory>

#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/thread.h>

#include "RunView.h"

// RunState values.
enum {
    RUN_IDLE = 0,
    RUN_RUNNING = 1,         // set by StartConvertRun
    RUN_STOP_REQUESTED = 2,  // set by Stop, only from RUN_RUNNING
    RUN_FINISHED = 3,        // set when the worker ends
};

extern std::atomic<int> RunState;      // one of the RUN_ values above
extern std::atomic<bool> ClosingFlag;  // the program is closing; only ever goes to true
extern std::atomic<int> WorkerIdle;    // 1 when no conversion worker's thread lives
extern std::atomic<bool> MergeFlag;    // "Merge into one file"; a run takes its own copy

// The four callbacks of the conversion TaskThread; `user` is the run rows (wxArrayInt*).
// Start hook, on the GUI thread while the thread object is built: WorkerIdle := 0.
void OnConvertThreadCreate(void* user);
// Body, on the worker: the start function of the run's mode with the run rows. The run is
// one action: its notices of a kind come as one box when the driver returns (NoticeBatch),
// and each folder it wrote outputs into is synced once then (RunOutputFolders).
int RunConvertMode(void* user);
// Finish hook, on the worker after the body: RunState := RUN_FINISHED, the finished event.
void OnConvertThreadDestroy(void* user);
// End hook, once the worker's thread is done with wxWidgets: WorkerIdle := 1 unless
// another worker's thread still lives.
void OnConvertThreadEnded(void* user);

// GUI thread, the one way a run starts: makes `view` the current run, sets RunState to
// RUN_RUNNING, has the top window handle EVT_CONVERT_STARTED at once (the panels are locked
// before the worker exists, and EVT_CONVERT_FINISHED always comes after it; nobody sends
// it again) and starts the conversion worker over the view's run rows with the view's
// mode. When the thread cannot start, the finish hook still runs here, so the run ends as
// usual with its finished event. Refused with wxTHREAD_RUNNING, changing nothing, while
// the previous run's worker has not reached its finish hook.
wxThreadError StartConvertRun(std::shared_ptr<RunView> view);

// The row operations below address the list's current row; drivers reach them through
// RunRow, which makes its row current first and keeps each row's start and end in order.

// EVT_ROW_STARTED (id 2006, integer = row) to the list. Any thread.
void PostCurrentRow(int row);
// EVT_CONVERT_FINISHED to the top window, with its id. Any thread.
void PostConvertFinished();

// 0 to go on, -2 to stop. Answers -2 and sends nothing while closing or when a stop was
// requested; else the current row's percentage done * 100 / total (truncated).
int ReportProgress(int done, int total);
// The current row shows "Stop". Checks no flag.
void ReportRowStopped();
// The current row shows "Failed".
void ReportRowFailed();
