// The per-file loop shared by the drivers that convert one input into one output.
#include "BatchDriver.h"

#include "ConvertJob.h"
#include "ConvertRun.h"
#include "NarrowText.h"
#include "RunView.h"

BatchDriver::RowStart BatchDriver::StartRow(RunView& view, int row, wxString& name, wxString& input,
                                            wxString& output, Existing existing)
{
    // A closing program gets no further row, log line or event.
    if (ClosingFlag)
        return RowStart::End;
    name = view.GetCellValue(row, COLUMN_OUTPUT_NAME);
    view.SetCurrentRow(row);
    input = view.GetFilePath(row);
    const wxString folder = view.GetOutputDir(row);
    ConvertJob::LogStatus(kLogConverting, input, 0);
    // The row drops its "Not Converted" text before it is marked, so that a "Stop" or
    // "Failed" never stands over it.
    if (RunState == RUN_STOP_REQUESTED) {
        PostCurrentRow(row);
        ReportRowStopped();
        return RowStart::End;
    }
    if (!ConvertJob::MakeOutputPath(folder, name, output)) {
        PostCurrentRow(row);
        ConvertJob::LogStatus(kLogFail, wxString(), ConvertJob::kBadOutputName);
        ReportRowFailed();
        return RowStart::Skip;
    }
    if (existing == Existing::Overwrite)
        return RowStart::Convert;
    const bool refused = ConvertJob::ConfirmReplace(output);
    // Closing answers an open question with No; the run ends with it rather than
    // converting the next file while the window waits to close.
    if (ClosingFlag)
        return RowStart::End;
    return refused ? RowStart::Skip : RowStart::Convert;
}

bool BatchDriver::NarrowRowPaths(const wxString& input, const wxString& output, std::string& narrowInput,
                                 std::string& narrowOutput, int inputCode, int outputCode)
{
    if (!ToNarrowPath(input, narrowInput)) {
        ConvertJob::LogFailed(inputCode);
        return false;
    }
    if (!ToNarrowPath(output, narrowOutput)) {
        ConvertJob::LogFailed(outputCode);
        return false;
    }
    return true;
}

std::shared_ptr<RunView> BatchDriver::StartMergedRun(const wxArrayInt& rows, wxString& folder)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty())
        return nullptr;
    folder = view->GetOutputDir(rows[0]);
    ConvertJob::LogRunStart(folder);
    view->SetCurrentRow(rows[0]);
    return view;
}

bool BatchDriver::MergedOutput(const wxString& folder, const wxString& mergedName, int unwritableCode,
                               std::string& narrowOutput)
{
    if (mergedName.empty())
        return false;
    wxString output;
    // The current row may not have started yet.
    std::shared_ptr<RunView> view = GetRunView();
    const int row = view ? view->GetCurrentRow() : 0;
    if (!ConvertJob::MakeOutputPath(folder, mergedName, output)) {
        ConvertJob::FailRow(row, ConvertJob::kBadOutputName);
        return false;
    }
    // A closing program writes no merged file.
    if (ConvertJob::ConfirmReplace(output) || ClosingFlag)
        return false;
    if (!ToNarrowPath(output, narrowOutput)) {
        ConvertJob::FailRow(row, unwritableCode);
        return false;
    }
    return true;
}

void BatchDriver::RunPerFile(const wxArrayInt& rows, const ConvertOne& convertOne, const SkipTest& skipTest,
                             const BeforeHook& beforeHook, const AfterHook& afterHook, bool reportDone)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty() || !convertOne)
        return;

    // Paths keep their backslashes: on this system a backslash is part of a file name.
    ConvertJob::LogRunStart(view->GetOutputDir(rows[0]));
    for (int row : rows) {
        // A closing program gets no further row, log line or event.
        if (ClosingFlag)
            return;
        if (skipTest && skipTest())
            continue;
        wxString name, input, output;
        const RowStart start = StartRow(*view, row, name, input, output);
        if (start == RowStart::End)
            return;
        if (start == RowStart::Skip)
            continue;

        PostCurrentRow(row);
        if (beforeHook)
            beforeHook(input);
        const int result = convertOne(rows, wxString(), output, wxString());
        if (afterHook)
            afterHook();
        if (ClosingFlag)
            return;

        if (result != 0) {
            ConvertJob::LogStatus(kLogFail, wxString(), result);
            ReportRowFailed();
            continue;
        }
        if (RunState == RUN_STOP_REQUESTED) {
            ReportRowStopped();
            return;
        }
        ConvertJob::LogStatus(kLogFinished, wxString(), 0);
        if (reportDone)
            ReportProgress(1, 1);
    }
}
