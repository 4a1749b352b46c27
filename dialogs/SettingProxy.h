// The "Proxy Settings" dialog: the proxy through which the update check reaches its
// server, kept in memory for this run of the program only.
#pragma once

#include "InfoDialog.h"

class wxChoice;
class wxTextCtrl;

class SettingProxy : public InfoDialog {
public:
    SettingProxy() = default;

    // Builds the fields, filled from the stored proxy (address and port; user name and
    // password always start empty), and centres the dialog on the screen.
    bool Create(wxBitmap* skin, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition) override;
    virtual void Dismiss();

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxChoice* m_type = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Opens the proxy settings modally over `parent` and returns when they are closed.
void OpenProxySettings(wxWindow* parent);
