// The PDF-to-ePub mode dialog: which of two modes a PDF is converted in, and whether the
// question is to be asked again.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxComboBox;
class wxButton;
class wxPanel;
class wxStaticText;

class NyDialog : public wxDialog {
public:
    // Builds the dialog at once. An initial text that is not one of `choices` selects the
    // first choice: the box is read-only and can show nothing else.
    NyDialog(wxWindow* parent, wxWindowID id, const wxArrayString& choices, const wxString& initial,
             const wxString& title, const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_DIALOG_STYLE);

    wxString GetMode() const;
    bool IsDontShowAgain() const;
    // The point size of the dialog's texts; the dialog is laid out again for it.
    void SetFontSize(int points);

private:
    void OnOK(wxCommandEvent& event);
    // Places every control for the current font size and fits the dialog around them.
    void Arrange();

    wxCheckBox* m_dontShow = nullptr;
    wxComboBox* m_mode = nullptr;
    wxButton* m_ok = nullptr;
    int m_fontSize = 0;

    wxPanel* m_panel = nullptr;
    wxStaticText* m_question = nullptr;
    // "Text Mode:", its two lines, "Image Mode:", its two lines.
    wxStaticText* m_texts[6] = {};

    wxDECLARE_CLASS(NyDialog);
    wxDECLARE_EVENT_TABLE();
};
