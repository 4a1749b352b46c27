// Drop target of the file list.
#include "DnDFile.h"

#include <wx/dir.h>

#include "DomainProduct.h"
#include "FileAdder.h"
#include "FileUtil.h"
#include "PromptService.h"
#include "SelectWindow.h"
#include "WindowIds.h"

DnDFile::Dropped DnDFile::Collect(const wxArrayString& names)
{
    Dropped dropped;
    for (const wxString& name : names) {
        const bool whole = FileUtil::IsWholePath(name);
        if (whole && wxDir::Exists(name)) {
            dropped.count += FileAdder::CollectFiles(DomainProduct::GetFileMasks(), name, dropped.paths);
            continue;
        }
        // Names stay as the shell gave them: a backslash is part of a file name here.
        if (whole && DomainProduct::IsSupportedExt(name.AfterLast('.').Lower()))
            dropped.paths.Add(name);
        else
            dropped.refused.Add(name);
        ++dropped.count;
    }
    return dropped;
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    wxWindow* top = m_owner ? wxGetTopLevelParent(m_owner) : nullptr;
    wxWindow* list = top ? top->FindWindow(ID_FILE_LIST) : wxWindow::FindWindowById(ID_FILE_LIST);
    if (!list || names.empty())
        return false;
    // The drag source and the shell wait until the drop returns: take the names and do the
    // work, folder listings and messages included, right after it.
    const wxArrayString copied = names;
    list->CallAfter([list, copied] { Deliver(list, Collect(copied)); });
    return true;
}

void DnDFile::Deliver(wxWindow* list, const Dropped& dropped)
{
    // One drop, one box per kind of refusal, whatever the list refuses of it too.
    NoticeBatch notices;
    for (const wxString& path : dropped.refused)
        TellFileNotice("Fail to open file  \n ", path);
    if (dropped.count == 0) {
        PromptRequest request;
        request.message = "No " + DomainProduct::GetFilterName() + " Files Added !";
        PromptService::Get().Tell(request);
        return;
    }
    if (auto* files = dynamic_cast<SelectWindow*>(list))
        files->AddFiles(dropped.paths);
}
