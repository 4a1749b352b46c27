// The output-folder check, the replace question and the run log lines.
#include "ConvertJob.h"

#include <wx/debug.h>
#include <wx/thread.h>

#include "DomainProduct.h"
#include "FileNames.h"
#include "FileType.h"
#include "FileUtil.h"
#include "PromptService.h"

// Answers true only after a box has told the user why; with a custom folder, that happens when the
// path box is empty or names nothing that exists.
bool ConvertJob::CheckOutputDir(bool customDir, const wxString& pathText)
{
    wxASSERT(wxIsMainThread());
    // Each file's own folder exists, since the file is in it.
    if (!customDir)
        return false;

    PromptRequest request;
    request.style = wxOK | wxCENTRE;
    if (pathText.empty()) {
        request.message = "Please click [browse] button to choose an output directory.";
        PromptService::Get().Tell(request);
        return true;
    }
    if (FileUtil::IsExists(pathText))
        return false;
    request.message = "Output directory doesn't exist.";
    PromptService::Get().Tell(request);
    return true;
}

bool ConvertJob::ConfirmReplace(const wxString& outPath)
{
    // Nothing exists at the path, so there is nothing to refuse and the caller goes on to write.
    if (!FileUtil::IsExists(outPath))
        return false;
    PromptRequest request;
    request.message = " This file or directory " + platform::ReadableName(outPath) +
                      " already exists.\n Are you sure you want to replace it? ";
    request.style = wxYES_NO | wxICON_INFORMATION;
    request.topWindowParent = true;
    // Once the program is closing, the service answers with this value without a box, so the
    // output is kept.
    request.closingAnswer = wxNO;
    // Only an explicit Yes overwrites: a box closed any other way keeps the file.
    return PromptService::Get().Ask(request) != wxYES;
}

bool ConvertJob::MakeOutputPath(const wxString& folder, const wxString& name, wxString& output)
{
    // The extension comes from the current mode, so the name test and the path agree on one
    // extension.
    const wxString ext = DomainProduct::GetOutputExt();
    if (!FileType::IsOutputFileName(name, ext))
        return false;
    output = folder + "/" + name + ext;
    return true;
}

void ConvertJob::LogStatus(const wxString& status, const wxString& text, int code)
{
    // For example, status "Fail", text "a.doc" and code 5 make the line "Fail [a.doc] [5]".
    FileUtil::WriteLog(status + " [" + text + "] [" + wxString::Format("%d", code) + "]\n");
}

void ConvertJob::LogRunStart(const wxString& outputDir)
{
    FileUtil::WriteLog(wxString());
    // Code 0, since no row has run yet; the status's own trailing space leaves two spaces before
    // the bracket.
    LogStatus(kLogOutputDir, outputDir, 0);
}
