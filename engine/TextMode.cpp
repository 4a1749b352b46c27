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
#include "RunRow.h"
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

FileRowInfo TextMode::MakeRow(const wxString& path, int64_t size)
{
    return MakeFileRow(path, size);
}

void TextMode::ConvertEach(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    BatchDriver::RunPerFile(rows, [&view](RunRow& row, const wxString& path, const wxString& output) {
        std::string narrowPath;
        std::string narrowOutput;
        if (const int code = BatchDriver::NarrowPath(path, narrowPath, TEXTMILL_ERROR_INPUT))
            return code;
        if (const int code = BatchDriver::NarrowPath(output, narrowOutput, TEXTMILL_ERROR_OUTPUT))
            return code;
        const wxString name = view->GetCellValue(row.GetRow(), COLUMN_OUTPUT_NAME);
        const RecordTexts texts(name);
        if (const int code = texts.CheckTextRoom(name))
            return code;
        ServicePtr service = g_service.Create();
        if (!service)
            return kNoService;
        service->addInput(service.get(), narrowPath.c_str());
        if (const int code = texts.FillAll(*service))
            return code;
        ProgressContext context{view.get(), {&row}, 0};
        return service->convert(service.get(), narrowOutput.c_str(), &context, &TextMode::OnProgress);
    });
}

void TextMode::ConvertMerged(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    const auto convert = [&view](RunRows& runRows, const RecordTexts& texts, const std::string& output) {
        if (const int code = texts.CheckTextRoom(view->GetMergedName()))
            return code;
        ServicePtr service = g_service.Create();
        if (!service)
            return kNoService;
        ProgressContext context{view.get(), {}, 1};
        for (RunRow& row : runRows) {
            if (ClosingFlag)
                break;
            const wxString path = view->GetFilePath(row.GetRow());
            ConvertJob::LogStatus(kLogConverting, path, 0);
            std::string narrowPath;
            if (const int code = BatchDriver::NarrowPath(path, narrowPath, TEXTMILL_ERROR_INPUT)) {
                row.Start().Fail(code);
                continue;
            }
            row.Start();
            service->addInput(service.get(), narrowPath.c_str());
            context.inputs.push_back(&row);
        }
        // Every row has failed: there is nothing to write. A program closed before textmill
        // starts converting writes no merged file either; once it converts, textmill goes
        // on to the end whatever the progress answers, and the hidden program writes the
        // merged PDF before it ends.
        if (context.inputs.empty() || ClosingFlag)
            return TEXTMILL_ERROR_INPUT;
        if (const int code = texts.FillAll(*service))
            return code;
        const int result = service->convert(service.get(), output.c_str(), &context, &TextMode::OnProgress);
        // The inputs that could not be read have failed their rows; the others are in the PDF.
        return result == TEXTMILL_ERROR_INPUT ? TEXTMILL_OK : result;
    };
    BatchDriver::RunMerged(rows, view->GetMergedName(), TEXTMILL_ERROR_OUTPUT, convert);
}

int TextMode::OnProgress(void* context, int done, int total, int index)
{
    // A closing program gets nothing more.
    if (ClosingFlag)
        return -2;
    const auto* progress = static_cast<const ProgressContext*>(context);
    RunRow* row = progress ? progress->InputRow(index) : nullptr;
    // textmill reports an input it could not read, and left out, as 0 of 1 done.
    if (row && done <= 0)
        row->Start().Fail(TEXTMILL_ERROR_INPUT);
    if (RunState == RUN_STOP_REQUESTED)
        return -2;
    if (!row || done <= 0)
        return 0;
    return row->Start().Progress(done, total);
}
