// The text driver: fills one textmill record per output from the page options and hands
// it the run's files, reporting each row's progress to the file list.
#include "TextMode.h"

#include <memory>
#include <string>

#include "BatchDriver.h"
#include "ConvertJob.h"
#include "ConvertRun.h"
#include "LibraryService.h"
#include "NarrowText.h"
#include "RecordTexts.h"
#include "TextmillService.h"

namespace {

LibraryService<TextmillService> g_service(&CreateT2PService, &FreeT2PService);
using ServicePtr = LibraryService<TextmillService>::Ptr;

// Failure codes of rows that never reach textmill.
constexpr int kNoService = -1;

}  // namespace

void TextMode::SetServiceFunctions(CreateServiceFn create, FreeServiceFn free)
{
    g_service.Set(create, free);
}

void TextMode::Start(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (view && view->IsMerge())
        ConvertMerged(rows);
    else
        ConvertEach(rows);
}

FileRowInfo TextMode::MakeRow(const wxString& path)
{
    return MakeFileRow(path);
}

void TextMode::ConvertEach(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty())
        return;
    ConvertJob::LogRunStart(view->GetOutputDir(rows[0]));
    ProgressContext context{view.get(), &rows, 0};

    // Paths keep their backslashes: on this system a backslash is part of a file name.
    for (int row : rows) {
        wxString name, path, output;
        const BatchDriver::RowStart start = BatchDriver::StartRow(*view, row, name, path, output);
        if (start == BatchDriver::RowStart::End)
            return;
        if (start == BatchDriver::RowStart::Skip)
            continue;
        // Started before anything marks it, so that a "Failed" never stands over
        // "Not Converted".
        PostCurrentRow(row);

        std::string narrowPath;
        std::string narrowOutput;
        if (!BatchDriver::NarrowRowPaths(path, output, narrowPath, narrowOutput, TEXTMILL_ERROR_INPUT,
                                         TEXTMILL_ERROR_OUTPUT))
            continue;
        ServicePtr service = g_service.Create();
        if (!service) {
            ConvertJob::LogFailed(kNoService);
            continue;
        }
        service->addInput(service.get(), narrowPath.c_str());
        const RecordTexts texts(name);
        texts.FillAll(*service);

        const int result = service->convert(service.get(), narrowOutput.c_str(), &context, &TextMode::OnProgress);
        service.reset();
        if (ClosingFlag)
            return;

        if (result != 0) {
            ConvertJob::LogFailed(result);
            continue;
        }
        if (RunState == RUN_STOP_REQUESTED) {
            ReportRowStopped();
            return;
        }
        ConvertJob::LogStatus(kLogFinished, wxString(), 0);
    }
}

void TextMode::ConvertMerged(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty())
        return;
    ConvertJob::LogRunStart(view->GetOutputDir(rows[0]));

    ServicePtr service = g_service.Create();
    if (!service) {
        ConvertJob::FailRow(rows[0], kNoService);
        return;
    }
    int added = 0;
    for (int row : rows) {
        view->SetCurrentRow(row);
        const wxString path = view->GetFilePath(row);
        ConvertJob::LogStatus(kLogConverting, path, 0);
        std::string narrowPath;
        if (!ToNarrowPath(path, narrowPath)) {
            ConvertJob::FailRow(row, TEXTMILL_ERROR_INPUT);
            continue;
        }
        service->addInput(service.get(), narrowPath.c_str());
        ++added;
        ConvertJob::LogStatus(kLogFinished, wxString(), 0);
    }
    if (added == 0)
        return;

    // The first run row's folder: list row 0 may not be in the run at all.
    const wxString folder = view->GetOutputDir(rows[0]);
    const wxString merged = view->GetMergedName();
    std::string narrowOutput;
    if (!BatchDriver::MergedOutput(folder, merged, TEXTMILL_ERROR_OUTPUT, narrowOutput))
        return;
    const RecordTexts texts(merged);
    texts.FillAll(*service);

    ProgressContext context{view.get(), &rows, 1};
    const int result = service->convert(service.get(), narrowOutput.c_str(), &context, &TextMode::OnProgress);
    service.reset();
    if (ClosingFlag)
        return;
    // A conversion that ended before its first progress call never started the row
    // it marks.
    const bool stopped = RunState == RUN_STOP_REQUESTED;
    if (result != 0 || stopped)
        PostCurrentRow(view->GetCurrentRow());
    if (result != 0) {
        ConvertJob::LogFailed(result);
        return;
    }
    if (stopped)
        ReportRowStopped();
    ConvertJob::LogStatus(kLogFinished, wxString(), 0);
}

int TextMode::OnProgress(void* context, int, int, int)
{
    // A closing program gets nothing more, not even the rows' started events.
    if (RunState == RUN_STOP_REQUESTED || ClosingFlag)
        return -2;
    const auto* progress = static_cast<const ProgressContext*>(context);
    if (progress && progress->merge && progress->list && progress->rows) {
        // Every input of a merged run is in the one output: each row is done together.
        const int count = progress->list->GetRunFileCount();
        for (int i = 0; i < count && i < static_cast<int>(progress->rows->size()); ++i) {
            const int row = (*progress->rows)[i];
            PostCurrentRow(row);
            progress->list->SetCurrentRow(row);
            ReportProgress(1, 1);
        }
    }
    return ReportProgress(1, 1);
}
