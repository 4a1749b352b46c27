// The "Preference" dialog: page size, margins, author, passwords and the permissions the
// PDFs are made with, read from and stored to the page options.
#pragma once

#include <wx/dialog.h>

#include "PageOption.h"

class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

class GaOptionDialog : public wxDialog {
public:
    GaOptionDialog() = default;

    // Builds the controls and fills them from the stored page options.
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxSize(450, 400));

    // What the controls hold now, as page options (a checked box withholds its permission).
    PageOption GetShownOption() const;

private:
    void ShowOption(const PageOption& option);
    void FollowOwnerPassword();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnOwnerChange(wxCommandEvent& event);

    wxSpinCtrl* m_width = nullptr;
    wxSpinCtrl* m_height = nullptr;
    wxSpinCtrl* m_top = nullptr;
    wxSpinCtrl* m_bottom = nullptr;
    wxSpinCtrl* m_left = nullptr;
    wxSpinCtrl* m_right = nullptr;
    wxTextCtrl* m_author = nullptr;
    wxTextCtrl* m_owner = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxCheckBox* m_copy = nullptr;
    wxCheckBox* m_print = nullptr;
    wxCheckBox* m_edit = nullptr;

    wxDECLARE_DYNAMIC_CLASS(GaOptionDialog);
    wxDECLARE_EVENT_TABLE();
};

// Opens the dialog modally over `parent` and returns when it is closed.
void ShowOptionDialog(wxWindow* parent);
