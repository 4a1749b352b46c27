// A small captioned question box of the control library: a theme icon beside the message,
// a separator and two buttons, "ok" and "cancel", that end it with 50 and 51.
#pragma once

#include <memory>

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

class PuMessageDialog : public wxDialog {
public:
    // `icon` is taken over (may be null: the theme's information icon is shown).
    PuMessageDialog(wxWindow* parent, wxWindowID id, wxBitmap* icon, const wxString& message, const wxString& caption,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxDEFAULT_DIALOG_STYLE);
    ~PuMessageDialog() override;

    // New labels for the two buttons; they still end the dialog with 50 and 51.
    void SetButtonLabels(const wxString& ok, const wxString& cancel);

    // A message is wrapped at this width instead of widening the dialog past it.
    static constexpr int kMaxTextWidth = 560;

protected:
    virtual void CreateControls(const wxString& message);

private:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    std::unique_ptr<wxBitmap> m_icon;

    wxDECLARE_CLASS(PuMessageDialog);
    wxDECLARE_EVENT_TABLE();
};
