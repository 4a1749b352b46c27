// The round skinned dialogs.
#include "NyRoundDialog.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "EscapePress.h"
#include "GaWindowMove.h"
#include "ImageUtil.h"
#include "VoButton.h"
#include "VoTitleLabel.h"
#include "WindowIds.h"
#include "WindowShape.h"

wxIMPLEMENT_DYNAMIC_CLASS(NyRoundDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(VoRoundDialog, NyRoundDialog);

// These mouse handlers get the presses made on the dialog itself; a derived dialog binds its
// covering panel's presses to OnLeftDown.
wxBEGIN_EVENT_TABLE(NyRoundDialog, wxDialog)
    EVT_BUTTON(ID_ROUND_CLOSE, NyRoundDialog::OnClose)
    EVT_PAINT(NyRoundDialog::OnPaint)
    EVT_LEFT_DOWN(NyRoundDialog::OnLeftDown)
    EVT_LEFT_UP(NyRoundDialog::OnLeftUp)
    EVT_MOTION(NyRoundDialog::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(NyRoundDialog::OnCaptureLost)
wxEND_EVENT_TABLE()

NyRoundDialog::NyRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent,
                             wxBitmap* closePressed, const RoundDialogLayout& layout, bool)
    : m_background(background),
      m_closeNormal(closeNormal),
      m_closeCurrent(closeCurrent),
      m_closePressed(closePressed),
      m_layout(layout)
{
}

NyRoundDialog::NyRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent,
                             wxBitmap* closePressed, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const RoundDialogLayout& layout)
    : NyRoundDialog(background, closeNormal, closeCurrent, closePressed, layout, true)
{
    // The result of Create is not checked.
    Create(parent, id, title, position);
}

wxSize NyRoundDialog::BackgroundSize() const
{
    // Without a valid background the dialog is created with size 0 by 0.
    return m_background && m_background->IsOk() ? m_background->GetSize() : wxSize(0, 0);
}

bool NyRoundDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position)
{
    const wxSize size = BackgroundSize();
    // wxFRAME_SHAPED lets SetShape give the dialog its outline; the size is the picture's.
    if (!wxDialog::Create(parent, id, title, position, size, wxFRAME_SHAPED, wxDialogNameStr))
        return false;
    // ApplyShape is virtual; when Create runs from VoRoundDialog's constructor body, its rounded
    // outline is used, which is why that constructor creates the window itself.
    ApplyShape();

    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    // The label is given the background without owning it; the dialog keeps it.
    m_titleLabel = new VoTitleLabel(m_background.get(), title, this, wxID_ANY, m_layout.titlePosition, font,
                                    wxColour(255, 255, 255));
    m_titleLabel->SetMoveWindow(this);

    // release hands the three close pictures to the button and leaves these members empty; if
    // Create fails before this, the dialog frees them.
    m_closeButton = new VoButton(m_background.get(), m_closeNormal.release(), m_closeCurrent.release(),
                                 m_closePressed.release(), this, ID_ROUND_CLOSE, wxDefaultPosition);
    const wxSize close = m_closeButton->GetSize();
    // Example: a background 300 wide, closeRight 10 and a button 20 wide put the button at x 270,
    // y closeTop.
    m_closeButton->Move(size.x - m_layout.closeRight - close.x, m_layout.closeTop);
    // Escape ends the dialog as its close button does.
    PressOnEscape(*this, ID_ROUND_CLOSE);
    return true;
}

void NyRoundDialog::ApplyShape()
{
    if (m_background && m_background->IsOk())
        SetShape(ImageUtil::CreateMaskRegion(*m_background));
}

void NyRoundDialog::KeepChromeAbove(wxWindow* cover)
{
    for (wxWindow* chrome : {static_cast<wxWindow*>(m_titleLabel), static_cast<wxWindow*>(m_closeButton)}) {
        // Parts not yet made, before or after a failed Create, are skipped.
        if (!chrome)
            continue;
        // The part's screen position is kept through the move to the cover, so it does not shift
        // on screen.
        const wxPoint onScreen = ClientToScreen(chrome->GetPosition());
        chrome->Reparent(cover);
        chrome->Move(cover->ScreenToClient(onScreen));
    }
}

void NyRoundDialog::OnClose(wxCommandEvent&)
{
    // ShowModal then returns ID_ROUND_CLOSE.
    if (IsModal())
        EndModal(ID_ROUND_CLOSE);
    else
        Destroy();
}

void NyRoundDialog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_background && m_background->IsOk())
        dc.DrawBitmap(*m_background, 0, 0, true);
}

void NyRoundDialog::OnLeftDown(wxMouseEvent& event)
{
    // The event object is the window pressed, the dialog or a panel bound to this handler; its
    // coordinates are used for the band test and the offset.
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    GaWindowMove::BeginBandMove(this, source ? source : this, event, m_layout.dragHeight, m_dragOffset);
}

void NyRoundDialog::OnMotion(wxMouseEvent& event)
{
    // BeginBandMove captured the dialog itself, so this dialog's capture is the one checked, even
    // when the press came through a panel.
    GaWindowMove::DoMove(this, this, event, m_dragOffset);
}

void NyRoundDialog::OnLeftUp(wxMouseEvent& event)
{
    GaWindowMove::EndMove(this, this, event, m_dragOffset);
}

// wx expects a window that captures the mouse to handle losing it; doing nothing ends the drag,
// since DoMove then finds no capture.
void NyRoundDialog::OnCaptureLost(wxMouseCaptureLostEvent&) {}

VoRoundDialog::VoRoundDialog(wxBitmap* background, wxBitmap* closeNormal, wxBitmap* closeCurrent,
                             wxBitmap* closePressed, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const RoundDialogLayout& layout)
    : NyRoundDialog(background, closeNormal, closeCurrent, closePressed, layout, true)
{
    // The base constructor did not create the window, so this Create runs with this class's
    // ApplyShape.
    Create(parent, id, title, position);
}

void VoRoundDialog::ApplyShape()
{
    const wxSize size = BackgroundSize();
    const int inset = Layout().inset;
    const int radius = Layout().cornerRadius;
    // Example: a 300 by 200 background with inset 2 and radius 10 keeps the area from (2, 2) to
    // (298, 198) with rounded corners.
    SetShape(platform::CreateRoundRectRgn(inset, inset, size.x - inset, size.y - inset, radius, radius));
}
