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
#include "RunRow.h"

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
// keep docmill's own value. 0, or the fail code of a password that cannot be carried.
int FillSettings(DocmillService& service, const RecordTexts& texts, const std::string& fontFolder)
{
    if (const int code = texts.FillShared(service))
        return code;
    const PageOption& option = texts.option;
    service.ownerPassword = option.owner.empty() ? nullptr : texts.owner.c_str();
    service.userPassword = option.user.empty() ? nullptr : texts.user.c_str();
    service.leftMargin = option.left;
    service.topMargin = option.up;
    service.rightMargin = option.right;
    service.bottomMargin = option.down;
    service.fontFolder = fontFolder.c_str();
    return 0;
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

// The work folder docmill hands to the Word reading service.
wxString WorkFolder()
{
    return ProductInfo::GetUserDataDir();
}

std::string FontFolder()
{
    std::string folder;
    ToNarrowPath(AppUtil::GetInstallDir() + "/font", folder);
    return folder;
}

// A conversion the stop cut short answers non-zero and writes no PDF: the rows it took up
// show "Stop" rather than "Failed".
void MarkStopped(const std::vector<RunRow*>& rows, int result)
{
    if (result == 0 || RunState != RUN_STOP_REQUESTED)
        return;
    for (RunRow* row : rows) {
        if (row->IsStarted())
            row->Start().Stop();
    }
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

FileRowInfo WordMode::MakeRow(const wxString& path, int64_t size)
{
    return MakeFileRow(path, size);
}

void WordMode::ConvertEach(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    const wxString workFolder = WorkFolder();
    std::string narrowWork;
    ToNarrowPath(workFolder, narrowWork);
    const std::string fontFolder = FontFolder();

    // Each row's own folder: in source-folder mode two documents of one name from two
    // folders must not overwrite each other in one folder. A stop is seen between
    // documents: one converted while it came is finished, the next row shows "Stop".
    BatchDriver::RunPerFile(
        rows,
        [&](RunRow& row, const wxString& path, const wxString& output) {
            std::string narrowPath;
            std::string narrowOutput;
            if (const int code = BatchDriver::NarrowPath(path, narrowPath, DR_ERROR_OPEN))
                return code;
            if (const int code = BatchDriver::NarrowPath(output, narrowOutput, DM_ERROR_SAVE))
                return code;
            const wxString name = view->GetCellValue(row.GetRow(), COLUMN_OUTPUT_NAME);
            const RecordTexts texts(name);
            if (const int code = texts.CheckTextRoom(name))
                return code;
            ServicePtr service = g_service.Create();
            if (!service)
                return kNoService;
            service->addInput(service.get(), narrowPath.c_str());
            if (const int code = FillSettings(*service, texts, fontFolder))
                return code;

            const WorkSubFolder subFolder(workFolder, name);
            ProgressContext context{view.get(), {&row}, 0};
            const int result = service->convert(service.get(), narrowWork.c_str(), narrowOutput.c_str(),
                                                &WordMode::OnProgress, &context);
            service.reset();
            subFolder.RemoveIfCreated();
            MarkStopped(context.inputs, result);
            return result;
        },
        nullptr, nullptr, nullptr, false, BatchDriver::StopShows::OnNextRow);
}

void WordMode::ConvertMerged(const wxArrayInt& rows)
{
    std::shared_ptr<RunView> view = GetRunView();
    if (!view)
        return;
    const auto convert = [&view](RunRows& runRows, const RecordTexts& texts, const std::string& output) {
        if (const int code = texts.CheckTextRoom(TrimmedRight(view->GetMergedName())))
            return code;
        ServicePtr service = g_service.Create();
        if (!service)
            return kNoService;
        // The rows in the order their documents were added: the progress function finds a
        // document's row by its position among them, and starts it as the document is
        // taken up.
        ProgressContext context{view.get(), {}, 1};
        for (RunRow& row : runRows) {
            const wxString path = view->GetFilePath(row.GetRow());
            std::string narrowPath;
            if (const int code = BatchDriver::NarrowPath(path, narrowPath, DR_ERROR_OPEN)) {
                ConvertJob::LogStatus(kLogConverting, path, 0);
                row.Start().Fail(code);
                continue;
            }
            service->addInput(service.get(), narrowPath.c_str());
            context.inputs.push_back(&row);
        }
        // Every row has failed: there is nothing to write. A closing program writes no
        // merged file either (the answer is not looked at then).
        if (context.inputs.empty() || ClosingFlag)
            return static_cast<int>(DR_ERROR_OPEN);
        const std::string fontFolder = FontFolder();
        if (const int code = FillSettings(*service, texts, fontFolder))
            return code;

        const wxString workFolder = WorkFolder();
        std::string narrowWork;
        ToNarrowPath(workFolder, narrowWork);
        std::vector<WorkSubFolder> subFolders;
        for (const RunRow* row : context.inputs)
            subFolders.emplace_back(workFolder, view->GetCellValue(row->GetRow(), COLUMN_OUTPUT_NAME));
        const int result =
            service->convert(service.get(), narrowWork.c_str(), output.c_str(), &WordMode::OnProgress, &context);
        service.reset();
        for (const WorkSubFolder& subFolder : subFolders)
            subFolder.RemoveIfCreated();
        MarkStopped(context.inputs, result);
        return result;
    };
    BatchDriver::RunMerged(rows, TrimmedRight(view->GetMergedName()), DM_ERROR_SAVE, convert);
}

int WordMode::OnProgress(void* context, int index, int done, int total, int flag)
{
    const auto* progress = static_cast<const ProgressContext*>(context);
    // An index the run cannot place is ignored rather than indexed with.
    RunRow* row = progress ? progress->InputRow(index) : nullptr;
    const bool stopping = RunState == RUN_STOP_REQUESTED;
    // A document's row starts as the document is taken up, before anything else, so that
    // a document that cannot be read fails its own row rather than the one before. Once a
    // stop is requested no further document is taken up.
    if (row && !row->IsStarted() && !stopping && !ClosingFlag && progress->list) {
        ConvertJob::LogStatus(kLogConverting, progress->list->GetFilePath(row->GetRow()), 0);
        row->Start();
    }
    // A document that cannot be read is left out, and the conversion goes on without it.
    if (row && row->IsStarted() && flag == DR_PROGRESS_FAILED)
        row->Start().Fail(done);
    if (stopping)
        return -2;
    // Flag 0 only asks whether to go on.
    if (flag != DR_PROGRESS_DONE)
        return 0;
    // A total of 0 has no percentage.
    if (!row || total <= 0)
        return ClosingFlag ? -2 : 0;
    return row->Start().Progress(done, total);
}
