// The Word driver: fills one docmill record per output from the page options, hands it the
// run's documents and the per-user work folder, and reports each row's progress to the
// file list.
#include "WordMode.h"

#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "AppUtil.h"
#include "BatchDriver.h"
#include "ConvertJob.h"
#include "ConvertRun.h"
#include "DocmillService.h"
#include "FileUtil.h"
#include "LibraryService.h"
#include "NarrowText.h"
#include "PageOption.h"
#include "ProductInfo.h"
#include "RecordTexts.h"

namespace {

LibraryService<DocmillService> g_service(&CreateWord2PdfService, &FreeWord2PdfService);
using ServicePtr = LibraryService<DocmillService>::Ptr;

// Failure code of rows that never reach docmill.
constexpr int kNoService = -1;

wxString TrimmedRight(wxString text)
{
    return text.Trim(true);
}

// The rest of the record. A password goes over only when one is set; the permission bits
// keep docmill's own value.
void FillSettings(DocmillService& service, const RecordTexts& texts, const std::string& fontFolder)
{
    texts.FillShared(service);
    const PageOption& option = texts.option;
    service.ownerPassword = option.owner.empty() ? nullptr : texts.owner.c_str();
    service.userPassword = option.user.empty() ? nullptr : texts.user.c_str();
    service.leftMargin = option.left;
    service.topMargin = option.up;
    service.rightMargin = option.right;
    service.bottomMargin = option.down;
    service.fontFolder = fontFolder.c_str();
}

// The folder of the work folder named after a row's output name, which the Word reading
// service may leave behind. The work folder is the per-user folder that also holds the
// log, the settings and the page options, so a document named "Log" must not take the
// log with it: only a folder that appeared while the document converted is removed, and
// never one reached through an empty, dot-only or multi-level name.
class WorkSubFolder {
public:
    WorkSubFolder(const wxString& workFolder, const wxString& outputName)
    {
        const wxString name = TrimmedRight(outputName);
        if (name.empty() || name.find_first_not_of('.') == wxString::npos || name.Find('/') != wxNOT_FOUND)
            return;
        const wxString path = workFolder + "/" + name;
        // Whatever is there already, a folder, a file or a link, belongs to someone else.
        if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            m_path = path;
    }

    // After the conversion: removes the folder if the conversion made it.
    void RemoveIfCreated() const
    {
        if (!m_path.empty() && wxFileName::Exists(m_path, wxFILE_EXISTS_DIR | wxFILE_EXISTS_NO_FOLLOW))
            FileUtil::RemoveDir(m_path, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_path;  // empty: nothing may be removed
};

// A row that fails before docmill is reached: it starts (its "Not Converted" text goes)
// and shows "Failed".
// The work folder docmill hands to the Word reading service.
wxString WorkFolder()
{
    return ProductInfo::GetUserDataDir();
}

std::string FontFolder()
{
    return ToNarrowText(AppUtil::GetInstallDir() + "/font");
}

}  // namespace

void WordMode::SetServiceFunctions(CreateServiceFn create, FreeServiceFn free)
{
    g_service.Set(create, free);
}

void WordMode::Start(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (view && view->IsMerge())
        ConvertMerged(rows);
    else
        ConvertEach(rows);
}

FileRowInfo WordMode::MakeRow(const wxString& path)
{
    return MakeFileRow(path);
}

void WordMode::ConvertEach(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty())
        return;
    ConvertJob::LogRunStart(view->GetOutputDir(rows[0]));
    const wxString workFolder = WorkFolder();
    std::string narrowWork;
    ToNarrowPath(workFolder, narrowWork);
    const std::string fontFolder = FontFolder();
    ProgressContext context{view.get(), nullptr, 0};

    for (int row : rows) {
        view->SetCurrentRow(row);
        if (ClosingFlag)
            return;
        // The row drops its "Not Converted" text before anything marks it, so that a
        // "Failed" or "Stop" never stands over it. A stop between rows marks the row that
        // would have come next.
        if (RunState == RUN_STOP_REQUESTED) {
            PostCurrentRow(row);
            ReportRowStopped();
            return;
        }
        // Each row's own folder: in source-folder mode two documents of one name from two
        // folders must not overwrite each other in one folder.
        wxString name, path, output;
        const BatchDriver::RowStart start =
            BatchDriver::StartRow(*view, row, name, path, output, BatchDriver::Existing::Overwrite);
        if (start == BatchDriver::RowStart::End)
            return;
        if (start == BatchDriver::RowStart::Skip)
            continue;
        PostCurrentRow(row);

        std::string narrowPath;
        std::string narrowOutput;
        if (!BatchDriver::NarrowRowPaths(path, output, narrowPath, narrowOutput, DR_ERROR_OPEN, DM_ERROR_SAVE))
            continue;
        ServicePtr service = g_service.Create();
        if (!service) {
            ConvertJob::LogFailed(kNoService);
            continue;
        }
        service->addInput(service.get(), narrowPath.c_str());
        // A password that would not reach docmill as typed would protect the document
        // with another one.
        const RecordTexts texts(name);
        if (!texts.passwordsWhole) {
            ConvertJob::LogFailed(DM_ERROR_ARGUMENT);
            continue;
        }
        FillSettings(*service, texts, fontFolder);

        const WorkSubFolder subFolder(workFolder, name);
        const int result = service->convert(service.get(), narrowWork.c_str(), narrowOutput.c_str(),
                                            &WordMode::OnProgress, &context);
        service.reset();
        subFolder.RemoveIfCreated();
        if (ClosingFlag)
            return;

        if (result == 0) {
            ConvertJob::LogStatus(kLogFinished, wxString(), 0);
            continue;
        }
        // docmill writes no PDF on failure; a conversion the stop cut short shows "Stop"
        // and ends the run, as a stop does between rows.
        ConvertJob::LogStatus(kLogFail, wxString(), result);
        if (RunState == RUN_STOP_REQUESTED) {
            ReportRowStopped();
            return;
        }
        ReportRowFailed();
    }
}

void WordMode::ConvertMerged(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view || rows.empty())
        return;
    // The first run row's folder: list row 0 may not be in the run at all.
    const wxString folder = view->GetOutputDir(rows[0]);
    ConvertJob::LogRunStart(folder);
    const wxString merged = TrimmedRight(view->GetMergedName());
    if (merged.empty())
        return;
    // Until the documents are read, a failure belongs to the first run row.
    wxString output;
    if (!ConvertJob::MakeOutputPath(folder, merged, output)) {
        ConvertJob::FailRow(rows[0], ConvertJob::kBadOutputName);
        return;
    }
    // A closing program converts nothing more.
    if (ConvertJob::ConfirmReplace(output) || ClosingFlag)
        return;
    std::string narrowOutput;
    if (!ToNarrowPath(output, narrowOutput)) {
        ConvertJob::FailRow(rows[0], DM_ERROR_SAVE);
        return;
    }
    ServicePtr service = g_service.Create();
    if (!service) {
        ConvertJob::FailRow(rows[0], kNoService);
        return;
    }

    // The rows in the order their documents were added: the progress function finds a
    // document's row by its position among them.
    wxArrayInt added;
    for (int row : rows) {
        std::string narrowPath;
        if (!ToNarrowPath(view->GetFilePath(row), narrowPath)) {
            ConvertJob::FailRow(row, DR_ERROR_OPEN);
            continue;
        }
        service->addInput(service.get(), narrowPath.c_str());
        added.Add(row);
    }
    if (added.empty() || ClosingFlag)
        return;
    const RecordTexts texts(merged);
    if (!texts.passwordsWhole) {
        ConvertJob::FailRow(added[0], DM_ERROR_ARGUMENT);
        return;
    }
    const std::string fontFolder = FontFolder();
    FillSettings(*service, texts, fontFolder);

    const wxString workFolder = WorkFolder();
    std::string narrowWork;
    ToNarrowPath(workFolder, narrowWork);
    std::vector<WorkSubFolder> subFolders;
    for (int row : added)
        subFolders.emplace_back(workFolder, view->GetCellValue(row, COLUMN_OUTPUT_NAME));
    // The first document's row starts now; the progress function starts each further one
    // as its document is taken up.
    view->SetCurrentRow(added[0]);
    PostCurrentRow(added[0]);
    ProgressContext context{view.get(), &added, 1};
    const int result = service->convert(service.get(), narrowWork.c_str(), narrowOutput.c_str(),
                                        &WordMode::OnProgress, &context);
    service.reset();
    for (const WorkSubFolder& subFolder : subFolders)
        subFolder.RemoveIfCreated();
    if (ClosingFlag)
        return;

    if (result == 0) {
        ConvertJob::LogStatus(kLogFinished, wxString(), 0);
        return;
    }
    // No PDF was written, so no document taken up so far is in one: each of their rows
    // shows the outcome, up to the one the conversion ended on; the rest were not touched.
    ConvertJob::LogStatus(kLogFail, wxString(), result);
    const bool stopped = RunState == RUN_STOP_REQUESTED;
    const int reached = view->GetCurrentRow();
    for (int row : added) {
        view->SetCurrentRow(row);
        if (stopped)
            ReportRowStopped();
        else
            ReportRowFailed();
        if (row == reached)
            break;
    }
}

int WordMode::OnProgress(void* context, int index, int done, int total, int flag)
{
    if (RunState == RUN_STOP_REQUESTED)
        return -2;
    const auto* progress = static_cast<const ProgressContext*>(context);
    // An index the run cannot place is ignored rather than indexed with.
    const bool placed = progress && progress->list &&
                        (!progress->merge || (progress->rows && index >= 0 &&
                                              index < static_cast<int>(progress->rows->size())));
    // In a merged run the document's row becomes current, and starts, before anything else,
    // so that a document that cannot be read fails its own row rather than the one before.
    if (placed && progress->merge) {
        const int row = (*progress->rows)[index];
        if (row != progress->list->GetCurrentRow()) {
            progress->list->SetCurrentRow(row);
            if (!ClosingFlag)
                PostCurrentRow(row);
        }
    }
    // Flag 0 only asks whether to go on.
    if (flag == 0)
        return 0;
    // A total of 0 has no percentage.
    if (!placed || total <= 0)
        return ClosingFlag ? -2 : 0;
    return ReportProgress(done, total);
}
