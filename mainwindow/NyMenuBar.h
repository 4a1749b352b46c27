// The main window's menu bar: File, Edit and Help on the skinned bar. Its commands go to the
// file list, open the log folder, close the program, open the settings, update and About
// dialogs and the help and support pages. It also takes the start-up update result and
// offers the download page, and dragging its background moves the main window.
#pragma once

#include <wx/gdicmn.h>

#include "VoMenuBar.h"

class wxMenu;
class wxMouseEvent;

// The menu items; the buttons are 200 (File), 201 (Edit) and 202 (Help).
enum MenuItemId {
    ID_MENU_FILE = 200,
    ID_MENU_EDIT = 201,
    ID_MENU_HELP = 202,
    ID_ITEM_ADD_FILES = 500,
    ID_ITEM_ADD_FOLDER = 501,
    ID_ITEM_OPEN_LOG_FOLDER = 502,
    ID_ITEM_EXIT = 503,
    ID_ITEM_DELETE = 504,
    ID_ITEM_CLEAR_ALL = 505,
    ID_ITEM_SELECT_ALL = 506,
    ID_ITEM_SELECT_INVERT = 507,
    ID_ITEM_MOVE_UP = 508,
    ID_ITEM_SET_PROXY = 509,
    ID_ITEM_MOVE_DOWN = 510,
    ID_ITEM_SETTING = 511,
    ID_ITEM_PREFERENCE = 512,
    ID_ITEM_HELP = 513,
    ID_ITEM_SUPPORT = 516,
    ID_ITEM_CHECK_UPDATE = 517,
    ID_ITEM_ABOUT = 5014,
    // What "Setting" sends to the file list, which has no handler for it.
    ID_LIST_SETTING = 1011,
};

class NyMenuBar : public VoMenuBar {
public:
    NyMenuBar() = default;

    // Only for a later Create.
    void SetShowPreference(bool show) { m_showPreference = show; }
    void SetShowSetting(bool show) { m_showSetting = show; }

    // Takes ownership of the skin piece; builds the three menus. Always answers true.
    bool Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxPoint& position, long style);

    // The file-list commands (and "Set Proxy"): off while a run lives.
    void EnableCommands(bool enable);
    // "Preference": off in the MOBI/PRC mode.
    void EnablePreference(bool enable);

    wxMenu* GetFileMenu() const { return m_fileMenu; }
    wxMenu* GetEditMenu() const { return m_editMenu; }
    wxMenu* GetHelpMenu() const { return m_helpMenu; }

private:
    void ForwardToList(wxCommandEvent& event);
    void OnOpenLogFolder(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectInvert(wxCommandEvent& event);
    void OnSetProxy(wxCommandEvent& event);
    void OnPreference(wxCommandEvent& event);
    void OnCheckForUpdate(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnSupport(wxCommandEvent& event);
    void OnUpdateResult(wxCommandEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void QueueToList(wxEventType type);

    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_editMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxPoint m_dragOffset;
    bool m_dragging = false;
    bool m_showPreference = false;
    bool m_showSetting = false;
};
