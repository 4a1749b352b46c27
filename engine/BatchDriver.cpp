// The per-file and the merged conversion loops that the drivers share.
#include "BatchDriver.h"

#include <memory>

#include "ConvertJob.h"
#include "ConvertRun.h"
#include "NarrowText.h"
#include "RecordTexts.h"
#include "RunOutputFolders.h"
#include "RunRow.h"
#include "RunView.h"

namespace {

// What to do with a row once its start is made.
enum class RowStart { Convert, Skip, End };

// The start every per-file row gets: logs "Converting", ends on a stop request (the row
// shows "Stop"; tested before or after that line as stopShows says) or a closing program,
// fails a row whose output name cannot be used, and asks before an existing output is
// replaced (Skip when refused). Fills the row's input and output paths. A row to convert
// is left for the caller to start.
RowStart StartRow(RunView& view, RunRow& row, wxString& input, wxString& output, BatchDriver::StopShows stopShows)
{
    // A closing program gets no further row, log line or event.
    if (ClosingFlag)
        return RowStart::End;
    const wxString name = view.GetCellValue(row.GetRow(), COLUMN_OUTPUT_NAME);
    // Paths keep their backslashes: on this system a backslash is part of a file name.
    input = view.GetFilePath(row.GetRow());
    const wxString folder = view.GetOutputDir(row.GetRow());
    const bool stopFirst = stopShows == BatchDriver::StopShows::OnNextRow;
    if (!stopFirst)
        ConvertJob::LogStatus(kLogConverting, input, 0);
    if (RunState == RUN_STOP_REQUESTED) {
        row.Start().Stop();
        return RowStart::End;
    }
    if (stopFirst)
        ConvertJob::LogStatus(kLogConverting, input, 0);
    if (!ConvertJob::MakeOutputPath(folder, name, output)) {
        row.Start().Fail(ConvertJob::kBadOutputName);
        return RowStart::Skip;
    }
    const bool refused = ConvertJob::ConfirmReplace(output);
    // Closing answers an open question with No; the run ends with it rather than
    // converting the next file while the window waits to close.
    if (ClosingFlag)
        return RowStart::End;
    if (refused)
        return RowStart::Skip;
    RunOutputFolders::Use(folder);
    return RowStart::Convert;
}

// Every row of a merged run fails with the code: its one output cannot be made.
void FailAll(RunRows& rows, int code)
{
    for (RunRow& row : rows)
        row.Start().Fail(code);
}

// The rows a merged conversion took up end with the output: finished when it was written,
// failed with its code when not.
void EndMergedRows(RunRows& rows, int result)
{
    bool takenUp = false;
    for (RunRow& row : rows)
        takenUp = takenUp || row.IsStarted();
    const bool stopped = RunState == RUN_STOP_REQUESTED;
    if (!takenUp) {
        // Nothing was taken up. A stop shows on the row that would have come first, as
        // between the rows of a per-file run; else the output failed before any input, and
        // that fails them all.
        if (stopped && !rows.empty())
            rows.front().Start().Stop();
        else if (result != 0)
            FailAll(rows, result);
        return;
    }
    for (RunRow& row : rows) {
        if (!row.IsStarted() || row.HasEnded())
            continue;
        if (result != 0) {
            row.Start().Fail(result);
            continue;
        }
        // In the output, but taken in after the stop: the row says the run was stopped.
        if (stopped && !row.IsDone())
            row.Start().Stop();
        row.Start().Finish(true);
    }
}

}  // namespace

int BatchDriver::NarrowPath(const wxString& path, std::string& narrow, int code)
{
    return ToNarrowPath(path, narrow) ? 0 : code;
}

void BatchDriver::RunPerFile(const wxArrayInt& rows, const ConvertOne& convertOne, const SkipTest& skipTest,
                             const BeforeHook& beforeHook, const AfterHook& afterHook, bool reportDone,
                             StopShows stopShows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty() || !convertOne)
        return;

    ConvertJob::LogRunStart(view->GetOutputDir(rows[0]));
    for (int index : rows) {
        // A closing program gets no further row, log line or event.
        if (ClosingFlag)
            return;
        if (skipTest && skipTest())
            continue;
        RunRow row(*view, index);
        wxString input, output;
        const RowStart start = StartRow(*view, row, input, output, stopShows);
        if (start == RowStart::End)
            return;
        if (start == RowStart::Skip)
            continue;

        row.Start();
        if (beforeHook)
            beforeHook(input);
        const int result = convertOne(row, input, output);
        if (afterHook)
            afterHook();
        if (ClosingFlag)
            return;

        if (result != 0) {
            row.Start().Fail(result);
            // A conversion the stop cut short ends the run, as a stop between rows does.
            if (row.ShowsStop())
                return;
            continue;
        }
        if (RunState == RUN_STOP_REQUESTED && stopShows == StopShows::OnConvertedRow) {
            row.Start().Stop();
            return;
        }
        row.Start().Finish(reportDone);
    }
}

void BatchDriver::RunMerged(const wxArrayInt& rows, const wxString& mergedName, int unwritableCode,
                            const ConvertMerged& convert)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty() || !convert)
        return;
    const wxString folder = view->GetOutputDir(rows[0]);
    ConvertJob::LogRunStart(folder);
    if (mergedName.empty())
        return;

    RunRows runRows = MakeRunRows(*view, rows);
    wxString output;
    if (!ConvertJob::MakeOutputPath(folder, mergedName, output)) {
        FailAll(runRows, ConvertJob::kBadOutputName);
        return;
    }
    // A refused replacement keeps the old file; a closing program writes no merged file.
    const bool refused = ConvertJob::ConfirmReplace(output);
    if (refused || ClosingFlag)
        return;
    std::string narrowOutput;
    if (const int code = NarrowPath(output, narrowOutput, unwritableCode)) {
        FailAll(runRows, code);
        return;
    }
    const RecordTexts texts(mergedName);
    if (!texts.passwordsWhole) {
        FailAll(runRows, RecordTexts::kPasswordNotCarried);
        return;
    }

    RunOutputFolders::Use(folder);
    const int result = convert(runRows, texts, narrowOutput);
    if (ClosingFlag)
        return;
    EndMergedRows(runRows, result);
}
