// The engine's message box, open-file dialog and file list, as the GUI provides them.
#include "GuiServices.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "FileAdder.h"
#include "FileNames.h"
#include "ProductInfo.h"
#include "PromptService.h"
#include "WindowIds.h"

namespace {

// Null while there is no application object, so the boxes and dialogs below then have no parent.
wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

}  // namespace

void GuiServices::Install()
{
    // Installed as plain function pointers; the engine calls them later, from whatever code asks.
    GuiPromptService::InstallPresenter(&GuiServices::ShowMessageBox);
    FileAdder::InstallFileChooser(&GuiServices::ChooseFiles);
    FileAdder::InstallListFinder(&GuiServices::FindFileList);
}

int GuiServices::ShowMessageBox(const PromptRequest& request)
{
    // Only a request that sets topWindowParent gets the top window as parent; the others get a box
    // without one.
    wxWindow* parent = request.topWindowParent ? TopWindow() : nullptr;
    return wxMessageBox(request.message, ProductInfo::GetAppName(), request.style, parent);
}

wxArrayString GuiServices::ChooseFiles(const wxString& folder, const wxString& filter)
{
    wxFileDialog dialog(TopWindow(), "Select One or More Files", folder, wxEmptyString, filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    platform::MatchFiltersOnFileNames(dialog, filter);
    // Stays empty when the dialog is cancelled.
    wxArrayString paths;
    // wxWidgets reads the chosen names as UTF-8 and loses those that are not.
    if (dialog.ShowModal() == wxID_OK && !platform::GetChosenPaths(dialog, paths))
        dialog.GetPaths(paths);
    return paths;
}

wxEvtHandler* GuiServices::FindFileList()
{
    // Searched by id among all windows, so the list is found whichever frame holds it.
    wxWindow* list = wxWindow::FindWindowById(ID_FILE_LIST);
    return list ? list->GetEventHandler() : nullptr;
}
