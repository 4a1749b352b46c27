// Drop target of the file list.
#include "DnDFile.h"

#include <wx/app.h>
#include <wx/dir.h>

#include "ConvertMode.h"
#include "DomainProduct.h"
#include "FileAdder.h"
#include "FileUtil.h"
#include "PromptService.h"
#include "SelectWindow.h"
#include "TaskGroup.h"
#include "WindowIds.h"

// Read and cleared on the GUI thread only; shared with the workers only as a handle.
struct DnDFile::Owner {
    wxWindow* window = nullptr;
    bool gone = false;
};

// One drop on its way through a scan worker.
struct DnDFile::Drop {
    wxArrayString names;
    const ConvertModeInfo* mode;
    std::shared_ptr<Owner> owner;
};

namespace {

wxWindow* FindList(wxWindow* owner)
{
    wxWindow* top = owner ? wxGetTopLevelParent(owner) : nullptr;
    return top ? top->FindWindow(ID_FILE_LIST) : wxWindow::FindWindowById(ID_FILE_LIST);
}

}  // namespace

DnDFile::DnDFile(wxWindow* owner) : m_owner(std::make_shared<Owner>())
{
    m_owner->window = owner;
}

// The window goes with its target: a drop still being listed finds no list then.
DnDFile::~DnDFile()
{
    m_owner->gone = true;
}

DnDFile::Dropped DnDFile::Collect(const wxArrayString& names, const ConvertModeInfo& mode,
                                  const std::function<bool()>& stopped)
{
    Dropped dropped;
    const wxArrayString masks = mode.getMasks ? mode.getMasks() : wxArrayString();
    wxArrayString paths;
    for (const wxString& name : names) {
        if (stopped && stopped())
            break;
        const bool whole = FileUtil::IsWholePath(name);
        if (whole && wxDir::Exists(name)) {
            dropped.count += FileAdder::CollectFiles(masks, name, paths, stopped);
            continue;
        }
        // Names stay as the shell gave them: a backslash is part of a file name here.
        if (whole && mode.isSupportedExt && mode.isSupportedExt(name.AfterLast('.').Lower()))
            paths.Add(name);
        else
            dropped.refused.Add(name);
        ++dropped.count;
    }
    dropped.files = FileAdder::LookUpFiles(mode, paths, stopped);
    return dropped;
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    const ConvertModeInfo* mode = ConvertMode::Current();
    if (!FindList(m_owner->window) || names.empty() || !mode)
        return false;
    auto* drop = new Drop{names, mode, m_owner};
    if (FileAdder::StartScan(drop, &DnDFile::ListDropped))
        return true;
    delete drop;
    return false;
}

int DnDFile::ListDropped(void* user)
{
    std::unique_ptr<Drop> drop(static_cast<Drop*>(user));
    // Handed over once, not copied: a dropped folder may hold many thousand files.
    auto dropped = std::make_shared<Dropped>(Collect(drop->names, *drop->mode, &FileAdder::IsScanStopped));
    // A program that is ending gets nothing of a drop.
    if (FileAdder::IsScanStopped())
        return 0;
    const int modeId = drop->mode->modeId;
    std::shared_ptr<Owner> owner = drop->owner;
    FileAdder::ScanWorkers().HandOverUnlessStopped([&] {
        if (!wxTheApp)
            return;
        wxTheApp->CallAfter([owner, modeId, dropped] {
            // Found in the mode of the drop: another mode's files would go to the wrong driver.
            if (owner->gone || !FileAdder::MayDeliverScan(modeId))
                return;
            if (wxWindow* list = FindList(owner->window))
                Deliver(list, *dropped);
        });
    });
    return 0;
}

void DnDFile::Deliver(wxWindow* list, Dropped& dropped)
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
        files->AddLookedUpFiles(std::move(dropped.files));
}
