// The main window's menu bar and its commands.
#include "NyMenuBar.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "AppEvents.h"
#include "AppGlobals.h"
#include "AppUtil.h"
#include "DomainOption.h"
#include "DomainProduct.h"
#include "FileUtil.h"
#include "GaWindowMove.h"
#include "ImageUtil.h"
#include "MenuDialogs.h"
#include "Platform.h"
#include "ProductInfo.h"
#include "VersionCompare.h"
#include "WindowIds.h"

namespace {

// Menu items that are file-list commands, and the command each one sends.
struct Forward {
    // The menu item's id, as bound in Create.
    int item;
    // The id of the wxEVT_MENU event the file list receives for that item.
    int listCommand;
};
// Each item appears once, so ForwardToList's scan finds at most one match; an item missing here
// leaves command at 0 and is dropped.
const Forward kForwards[] = {
    {ID_ITEM_ADD_FILES, ID_ADD_FILE},   {ID_ITEM_ADD_FOLDER, ID_ADD_FOLDER}, {ID_ITEM_DELETE, ID_DELETE_ROWS},
    {ID_ITEM_CLEAR_ALL, ID_CLEAR_ALL},  {ID_ITEM_MOVE_UP, ID_MOVE_UP},       {ID_ITEM_MOVE_DOWN, ID_MOVE_DOWN},
    {ID_ITEM_SETTING, ID_LIST_SETTING},
};

// Loads a PNG by its path inside the theme; used for the normal and pressed faces of each menu
// button.
wxBitmap* ThemeBitmap(const char* entry)
{
    return ImageUtil::CreateThemeBitmap(entry, wxBITMAP_TYPE_PNG);
}

// Looked up by id on each call, not kept, so a call before the list exists or after it has gone
// just finds nothing.
wxWindow* FileList()
{
    return wxWindow::FindWindowById(ID_FILE_LIST);
}

// Opens an address or folder with the desktop's handler; an empty one opens nothing.
void OpenInDesktop(const wxString& target)
{
    if (!target.empty())
        platform::OpenInShell(target);
}

}  // namespace

bool NyMenuBar::Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, long style)
{
    // Init and SetBitmap run before VoMenuBar::Create, so the bar holds its skin when the base
    // window is made.
    Init();
    SetBitmap(skin);
    VoMenuBar::Create(parent, id, position, style);

    m_fileMenu = new wxMenu;
    m_fileMenu->Append(ID_ITEM_ADD_FILES, "Add File(s)...");
    m_fileMenu->Append(ID_ITEM_ADD_FOLDER, "Add Folder...");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_ITEM_OPEN_LOG_FOLDER, "Open log file directory");
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(ID_ITEM_EXIT, "Exit");
    AddMenu(ID_MENU_FILE, m_fileMenu, ThemeBitmap("image/menubar/file-normal.png"),
            ThemeBitmap("image/menubar/file-pressed.png"));

    m_editMenu = new wxMenu;
    m_editMenu->Append(ID_ITEM_DELETE, "Delete");
    m_editMenu->Append(ID_ITEM_CLEAR_ALL, "Clear All");
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_ITEM_SELECT_ALL, "Select All");
    m_editMenu->Append(ID_ITEM_SELECT_INVERT, "Select Invert");
    m_editMenu->AppendSeparator();
    m_editMenu->Append(ID_ITEM_MOVE_UP, "Move Up");
    m_editMenu->Append(ID_ITEM_MOVE_DOWN, "Move Down");
    m_editMenu->Append(ID_ITEM_SET_PROXY, "Set Proxy");
    // Preference and Setting appear only if SetShowPreference or SetShowSetting was called before
    // Create; later calls change no menu.
    if (m_showPreference) {
        m_editMenu->AppendSeparator();
        m_editMenu->Append(ID_ITEM_PREFERENCE, "Preference");
    }
    if (m_showSetting) {
        m_editMenu->AppendSeparator();
        m_editMenu->Append(ID_ITEM_SETTING, "Setting");
    }
    AddMenu(ID_MENU_EDIT, m_editMenu, ThemeBitmap("image/menubar/edit-normal.png"),
            ThemeBitmap("image/menubar/edit-pressed.png"));

    m_helpMenu = new wxMenu;
    m_helpMenu->Append(ID_ITEM_HELP, "Help");
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(ID_ITEM_SUPPORT, "Support");
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(ID_ITEM_CHECK_UPDATE, "Check for Update");
    // Until the start-up check has answered, a second check could run beside it.
    m_helpMenu->Enable(ID_ITEM_CHECK_UPDATE, false);
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(ID_ITEM_ABOUT, "About");
    AddMenu(ID_MENU_HELP, m_helpMenu, ThemeBitmap("image/menubar/help-normal.png"),
            ThemeBitmap("image/menubar/help-pressed.png"));

    // All items in kForwards share one handler, which tells them apart by the event id.
    for (const Forward& forward : kForwards)
        Bind(wxEVT_MENU, &NyMenuBar::ForwardToList, this, forward.item);
    Bind(wxEVT_MENU, &NyMenuBar::OnOpenLogFolder, this, ID_ITEM_OPEN_LOG_FOLDER);
    Bind(wxEVT_MENU, &NyMenuBar::OnExit, this, ID_ITEM_EXIT);
    Bind(wxEVT_MENU, &NyMenuBar::OnSelectAll, this, ID_ITEM_SELECT_ALL);
    Bind(wxEVT_MENU, &NyMenuBar::OnSelectInvert, this, ID_ITEM_SELECT_INVERT);
    Bind(wxEVT_MENU, &NyMenuBar::OnSetProxy, this, ID_ITEM_SET_PROXY);
    // Bound even when the Preference item was not added; with no such item this binding never
    // fires.
    Bind(wxEVT_MENU, &NyMenuBar::OnPreference, this, ID_ITEM_PREFERENCE);
    Bind(wxEVT_MENU, &NyMenuBar::OnHelp, this, ID_ITEM_HELP);
    Bind(wxEVT_MENU, &NyMenuBar::OnSupport, this, ID_ITEM_SUPPORT);
    Bind(wxEVT_MENU, &NyMenuBar::OnCheckForUpdate, this, ID_ITEM_CHECK_UPDATE);
    Bind(wxEVT_MENU, &NyMenuBar::OnAbout, this, ID_ITEM_ABOUT);
    // This event carries the start-up check's answer; its handler is also what turns Check for
    // Update back on.
    Bind(EVT_UPDATE_RESULT, &NyMenuBar::OnUpdateResult, this);
    Bind(wxEVT_LEFT_DOWN, &NyMenuBar::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &NyMenuBar::OnLeftUp, this);
    Bind(wxEVT_MOTION, &NyMenuBar::OnMouseMove, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &NyMenuBar::OnCaptureLost, this);
    return true;
}

void NyMenuBar::EnableCommands(bool enable)
{
    for (int id : {ID_ITEM_ADD_FILES, ID_ITEM_ADD_FOLDER})
        m_fileMenu->Enable(id, enable);
    // Ids 504 through 510 are contiguous in MenuItemId, so this covers Delete, Clear All, Select
    // All, Select Invert, Move Up, Set Proxy and Move Down.
    for (int id = ID_ITEM_DELETE; id <= ID_ITEM_MOVE_DOWN; ++id)
        m_editMenu->Enable(id, enable);
    // Setting is only touched when Create added it.
    if (m_showSetting)
        m_editMenu->Enable(ID_ITEM_SETTING, enable);
}

void NyMenuBar::EnablePreference(bool enable)
{
    // The item exists only when Create ran with m_showPreference set; the null test also covers a
    // call before Create.
    if (m_editMenu && m_editMenu->FindItem(ID_ITEM_PREFERENCE))
        m_editMenu->Enable(ID_ITEM_PREFERENCE, enable);
}

void NyMenuBar::ForwardToList(wxCommandEvent& event)
{
    // 0 marks that no entry matched the event id.
    int command = 0;
    for (const Forward& forward : kForwards)
        if (forward.item == event.GetId())
            command = forward.listCommand;
    wxWindow* list = FileList();
    if (!list || command == 0)
        return;
    // A fresh event with the list's command id, processed synchronously by the list's handler, so
    // the list acts before this returns; the menu bar is set as its source.
    wxCommandEvent forwarded(wxEVT_MENU, command);
    forwarded.SetEventObject(this);
    list->GetEventHandler()->ProcessEvent(forwarded);
}

void NyMenuBar::QueueToList(wxEventType type)
{
    // Queued rather than processed, so the list handles select-all and invert after the menu event
    // has finished; with no list nothing is sent.
    if (wxWindow* list = FileList())
        list->GetEventHandler()->QueueEvent(new wxCommandEvent(type, ID_FILE_LIST));
}

void NyMenuBar::OnSelectAll(wxCommandEvent&)
{
    QueueToList(EVT_SELECT_ALL);
}

void NyMenuBar::OnSelectInvert(wxCommandEvent&)
{
    QueueToList(EVT_INVERT_SELECTION);
}

void NyMenuBar::OnOpenLogFolder(wxCommandEvent&)
{
    // BeforeLast('/') drops the file name, so logs/run.log opens logs; a path with no '/' yields
    // an empty string.
    AppUtil::OpenFolder(FileUtil::GetLogPath().BeforeLast('/'));
}

void NyMenuBar::OnExit(wxCommandEvent&)
{
    // Without an application or a top window there is nothing to close.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    // The frame decides: it asks while a run lives and may be told to stay.
    auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
    // Queued, so the close is handled after this menu event has finished; SetCanVeto lets the
    // frame refuse it.
    close->SetCanVeto(true);
    close->SetEventObject(top);
    top->GetEventHandler()->QueueEvent(close);
}

void NyMenuBar::OnSetProxy(wxCommandEvent&)
{
    ShowProxyDialog(this);
}

void NyMenuBar::OnPreference(wxCommandEvent&)
{
    ShowPreferenceDialog();
}

void NyMenuBar::OnCheckForUpdate(wxCommandEvent&)
{
    ShowUpdateDialog();
}

void NyMenuBar::OnAbout(wxCommandEvent&)
{
    ShowAboutDialog();
}

void NyMenuBar::OnHelp(wxCommandEvent&)
{
    // Without TheDomainOption the address is empty and OpenInDesktop opens nothing.
    OpenInDesktop(TheDomainOption ? TheDomainOption->GetHelpUrl() : wxString());
}

void NyMenuBar::OnSupport(wxCommandEvent&)
{
    OpenInDesktop(DomainProduct::GetSupportUrl());
}

void NyMenuBar::OnUpdateResult(wxCommandEvent& event)
{
    const wxString offered = event.GetString();
    // An empty result opens no dialog; one opens only when CompareVersion ranks the running
    // version below the offered one, so an equal or older offer stays silent.
    if (!offered.empty() && CompareVersion(ProductInfo::GetVersion(), offered) < 0) {
        const wxString message = "A new version of " + ProductInfo::GetProductName() + "(" + offered +
                                 ") is available. Click Yes to open download page.";
        wxMessageDialog offer(this, message, ProductInfo::GetAppName(), wxYES_NO | wxCENTRE);
        if (offer.ShowModal() == wxID_YES)
            OpenInDesktop(TheDomainOption ? TheDomainOption->GetDownloadUrl() : wxString());
    }
    // Runs for every result, offered or not, so the item is enabled again after the first answer.
    m_helpMenu->Enable(ID_ITEM_CHECK_UPDATE, true);
}

void NyMenuBar::OnLeftDown(wxMouseEvent& event)
{
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top)
        return;
    // m_dragOffset is passed to BeginMove, DoMove and EndMove alike, so the three share one drag's
    // state.
    GaWindowMove::BeginMove(top, this, event, m_dragOffset);
    m_dragging = true;
}

void NyMenuBar::OnMouseMove(wxMouseEvent& event)
{
    wxWindow* top = wxGetTopLevelParent(this);
    // Motion without a preceding press on the bar moves nothing.
    if (m_dragging && top)
        GaWindowMove::DoMove(top, this, event, m_dragOffset);
}

void NyMenuBar::OnLeftUp(wxMouseEvent& event)
{
    // EndMove runs only while the bar still holds the mouse capture.
    if (HasCapture()) {
        GaWindowMove::EndMove(wxGetTopLevelParent(this), this, event, m_dragOffset);
        m_dragging = false;
    }
}

void NyMenuBar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Losing the capture stops the drag without EndMove, so later motion no longer moves the
    // frame.
    m_dragging = false;
}
