// Row handles over the run's row operations: the row-started event, the row-status
// reporters and the run log lines.
#include "RunRow.h"

#include "ConvertJob.h"
#include "ConvertRun.h"
#include "RunView.h"

RunRow::RunRow(RunView& view, int row) : m_view(&view), m_row(row) {}

// A closing program gets nothing more: no row starts, and nothing is shown or logged.
RunRow::Marks RunRow::Start()
{
    // The row is made current even when it already started or the program is closing, so the
    // list's current row follows the driver.
    Marks marks(*this);
    marks.MakeCurrent();
    // Only the first Start sends the row-started event; a later Start just hands back marks.
    if (!m_started && !ClosingFlag) {
        m_started = true;
        PostCurrentRow(m_row);
    }
    return marks;
}

void RunRow::Marks::MakeCurrent() const
{
    m_row.m_view->SetCurrentRow(m_row.m_row);
}

int RunRow::Marks::Progress(int done, int total)
{
    // A row that has ended, shows Stop or never started shows nothing. It answers -2 to halt the
    // converter when closing or when a stop is requested, and 0 otherwise.
    if (m_row.HasEnded() || m_row.m_showsStop || !m_row.m_started)
        return ClosingFlag || RunState == RUN_STOP_REQUESTED ? -2 : 0;
    MakeCurrent();
    const int answer = ReportProgress(done, total);
    // A 0 answer at the end, for example 3 of 3, marks the row done, so a later Finish(true) does
    // not show 100 % again.
    if (answer == 0 && total > 0 && done >= total)
        m_row.m_done = true;
    return answer;
}

void RunRow::Marks::Fail(int code)
{
    if (m_row.HasEnded() || !m_row.m_started || ClosingFlag)
        return;
    m_row.m_end = End::Failed;
    ConvertJob::LogStatus(kLogFail, wxString(), code);
    // A row showing Stop still ends as failed and gets its log line, but keeps its Stop text.
    if (m_row.m_showsStop)
        return;
    MakeCurrent();
    ReportRowFailed();
}

void RunRow::Marks::Stop()
{
    if (m_row.HasEnded() || m_row.m_showsStop || !m_row.m_started || ClosingFlag)
        return;
    m_row.m_showsStop = true;
    MakeCurrent();
    ReportRowStopped();
}

void RunRow::Marks::Finish(bool showDone)
{
    if (m_row.HasEnded() || !m_row.m_started || ClosingFlag)
        return;
    m_row.m_end = End::Finished;
    ConvertJob::LogStatus(kLogFinished, wxString(), 0);
    if (showDone && !m_row.m_done && !m_row.m_showsStop) {
        MakeCurrent();
        // The row counts as done only if the report answered 0.
        m_row.m_done = ReportProgress(1, 1) == 0;
    }
}

RunRows MakeRunRows(RunView& view, const wxArrayInt& rows)
{
    RunRows runRows;
    // Marks hold a reference to their RunRow, so the reserve keeps the vector from reallocating
    // and moving rows while they are added.
    runRows.reserve(rows.size());
    for (int row : rows)
        runRows.emplace_back(view, row);
    return runRows;
}
