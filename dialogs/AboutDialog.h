// The About box: the product name with its version, who owns it, a link to the support
// page and an OK button, on the round dialog's background.
#pragma once

#include "NyRoundDialog.h"

class VoHyperlinkCtrl;

class AboutDialog : public NyRoundDialog {
public:
    // The dialog owns the background; the close button owns the three close pictures.
    AboutDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent, wxBitmap* closePressed,
                wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition);

    wxWindow* GetPanel() const { return m_panel; }
    VoHyperlinkCtrl* GetLink() const { return m_link; }

private:
    wxWindow* m_panel = nullptr;
    VoHyperlinkCtrl* m_link = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// Opens the About box modally over `parent` (may be null) and returns when it is closed.
void OpenAboutBox(wxWindow* parent);
