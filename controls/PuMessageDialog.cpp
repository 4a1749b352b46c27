// The control library's question box.
#include "PuMessageDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "ImageUtil.h"
#include "WindowIds.h"

wxIMPLEMENT_CLASS(PuMessageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(PuMessageDialog, wxDialog)
    EVT_BUTTON(ID_MESSAGE_OK, PuMessageDialog::OnOk)
    EVT_BUTTON(ID_MESSAGE_CANCEL, PuMessageDialog::OnCancel)
wxEND_EVENT_TABLE()

PuMessageDialog::PuMessageDialog(wxWindow* parent, wxWindowID id, wxBitmap* icon, const wxString& message,
                                 const wxString& caption, const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, caption, position, size, style, wxDialogNameStr), m_icon(icon)
{
    // The controls are built once the wxDialog base exists, since they need it as their parent.
    CreateControls(message);
}

PuMessageDialog::~PuMessageDialog() = default;

void PuMessageDialog::CreateControls(const wxString& message)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Without a given icon the theme's information picture is loaded. m_icon owns either one and
    // deletes it with the dialog.
    if (!m_icon)
        m_icon.reset(ImageUtil::CreateThemeBitmap("image/base/information.png", wxBITMAP_TYPE_PNG));
    // If no picture was loaded either, the static bitmap is created empty.
    auto* picture =
        new wxStaticBitmap(this, wxID_STATIC, m_icon ? *m_icon : wxNullBitmap, wxDefaultPosition, wxDefaultSize, 0);
    auto* text = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0);
    // A long message wraps rather than making the dialog wider than the screen.
    int widest = kMaxTextWidth;
    // wxNOT_FOUND means the dialog lies on no display; display 0 is measured then.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    // The wrap width is at most 560, leaves 200 px of the screen's client width, and is never
    // below 100. Example: a client width of 700 gives min(560, 500) = 500. A width of 250 gives
    // 50, raised to 100.
    widest = std::max(100, std::min(widest, screen.width - 200));
    text->Wrap(widest);
    row->Add(picture, 0, wxLEFT | wxTOP | wxBOTTOM, 20);
    row->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 20);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The two ids route both buttons through the event table to OnOk and OnCancel, whatever their
    // labels.
    m_ok = new wxButton(this, ID_MESSAGE_OK, "ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator);
    m_cancel = new wxButton(this, ID_MESSAGE_CANCEL, "cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator);
    auto* line = new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    buttons->Add(m_ok, 0, wxALL, 5);
    buttons->Add(m_cancel, 0, wxALL, 5);

    // The layout from top to bottom: icon and text, then a full-width separator, then the buttons
    // at the right.
    top->Add(row, 0, 0, 0);
    top->Add(line, 0, wxEXPAND | wxALL, 0);
    top->Add(buttons, 0, wxALIGN_RIGHT, 0);
    // Escape and the close box answer as "cancel" does, never with a code of their own.
    SetEscapeId(ID_MESSAGE_CANCEL);
    // The dialog takes the sizer; Fit sizes the dialog to its content, and SetSizeHints makes that
    // its minimum.
    SetSizer(top, true);
    top->Fit(this);
    top->SetSizeHints(this);
    // The dialog is centred on the screen, not on the parent.
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void PuMessageDialog::SetButtonLabels(const wxString& ok, const wxString& cancel)
{
    m_ok->SetLabel(ok);
    m_cancel->SetLabel(cancel);
    // Longer labels need room.
    GetSizer()->SetSizeHints(this);
    // Layout places the relabelled buttons within the size just set.
    Layout();
}

void PuMessageDialog::OnOk(wxCommandEvent&)
{
    // ShowModal returns ID_MESSAGE_OK.
    EndModal(ID_MESSAGE_OK);
}

void PuMessageDialog::OnCancel(wxCommandEvent&)
{
    // Escape ends here too, through SetEscapeId.
    EndModal(ID_MESSAGE_CANCEL);
}
