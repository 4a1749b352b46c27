// The About box.
#include "AboutDialog.h"

#include <algorithm>

#include <wx/custombgwin.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "ImageUtil.h"
#include "ProductInfo.h"
#include "VoButton.h"
#include "VoHyperlinkCtrl.h"
#include "WindowIds.h"

// Builds the About box on top of NyRoundDialog. It adds a panel that is the size of the background
// and painted with it, and the dialog's chrome is kept above that panel. Onto the panel it puts
// the OK button at a fixed point, two centred bold lines, and a centred support link whose
// background is cut from the dialog picture under it. OK is routed to the round dialog's close
// handler. OpenAboutBox builds the dialog on the stack from theme pictures and shows it modally.
wxBEGIN_EVENT_TABLE(AboutDialog, NyRoundDialog)
    EVT_BUTTON(ID_ABOUT_OK, NyRoundDialog::OnClose)
wxEND_EVENT_TABLE()

namespace {

RoundDialogLayout AboutLayout()
{
    RoundDialogLayout layout;
    layout.dragHeight = 25;
    layout.cornerRadius = 10;
    layout.inset = 1;
    layout.titlePosition = wxPoint(10, 5);
    layout.closeRight = 12;
    layout.closeTop = 5;
    return layout;
}

wxBitmap* Theme(const char* entry)
{
    return ImageUtil::CreateThemeBitmap(entry, wxBITMAP_TYPE_PNG);
}

// A bold line of text on `panel`, centred across `width` at height `y`.
void CentredLine(wxWindow* panel, const wxString& text, int width, int y)
{
    auto* line = new wxStaticText(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0);
    line->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    // GTK keeps the size measured in the font the text was made with: measure again.
    line->InvalidateBestSize();
    const wxSize extent = line->GetTextExtent(line->GetLabel());
    const wxSize best = line->GetBestSize();
    // Takes the larger of the measured text and the control's best size on each axis, so neither
    // one clips the bold text.
    line->SetSize(std::max(extent.x, best.x), std::max(extent.y, best.y));
    line->Move((width - line->GetSize().x) / 2, y);
}

}  // namespace

AboutDialog::AboutDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent, wxBitmap* closePressed,
                         wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position)
    : NyRoundDialog(background, closeNormal, closeCurrent, closePressed, parent, id, title, position, AboutLayout())
{
    // A failed base creation leaves no native window, so no children are built; OpenAboutBox
    // checks the same thing.
    if (!GetHandle())
        return;
    const wxSize size = BackgroundSize();
    auto* panel = new wxCustomBackgroundWindow<wxPanel>;
    panel->Create(this, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE | wxTAB_TRAVERSAL, wxPanelNameStr);
    m_panel = panel;
    if (GetBackground() && GetBackground()->IsOk())
        panel->SetBackgroundBitmap(*GetBackground());
    // The panel covers the dialog, so its left presses are sent to the dialog's own left-down
    // handler.
    panel->Bind(wxEVT_LEFT_DOWN, &NyRoundDialog::OnLeftDown, static_cast<NyRoundDialog*>(this));
    KeepChromeAbove(panel);

    new VoButton(GetBackground(), Theme("image/about/ok-normal.png"), Theme("image/about/ok-current.png"),
                 Theme("image/about/ok-pressed.png"), panel, ID_ABOUT_OK, wxPoint(340, 240));

    CentredLine(panel, ProductInfo::GetAppName() + " " + ProductInfo::GetVersion(), size.x, 120);
    CentredLine(panel, "Copyright (C) " + ProductInfo::GetBrandName() + ". All rights reserved.", size.x, 140);

    m_link = new VoHyperlinkCtrl(panel, wxID_ANY, "Product Support Page",
                                 TheDomainOption ? TheDomainOption->GetSupportUrl() : wxString());
    // A width of 400 and a link 130 wide put the link at (135, 160).
    const wxPoint linkAt((size.x - m_link->GetSize().x) / 2, 160);
    m_link->Move(linkAt);
    if (GetBackground() && GetBackground()->IsOk())
        m_link->SetBackgroundBitmap(
            ImageUtil::CreateSubBitmap(*GetBackground(), linkAt.x, linkAt.y, m_link->GetSize().x, m_link->GetSize().y));
}

void OpenAboutBox(wxWindow* parent)
{
    // The dialog is destroyed when this function returns, after ShowModal ends.
    AboutDialog dialog(Theme("image/base/background.png"), Theme("image/base/close-normal.png"),
                       Theme("image/base/close-current.png"), Theme("image/base/close-pressed.png"), parent,
                       ID_ABOUT_DIALOG, "About");
    if (!dialog.GetHandle())
        return;
    dialog.Centre(wxBOTH);
    dialog.ShowModal();
}
