// The proxy dialog's picture buttons.
#include "VODecorationButton.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(VODecorationButton, wxControl);

wxBEGIN_EVENT_TABLE(VODecorationButton, wxControl)
    EVT_PAINT(VODecorationButton::OnPaint)
    EVT_SET_FOCUS(VODecorationButton::OnFocus)
    EVT_KILL_FOCUS(VODecorationButton::OnFocus)
    EVT_ENTER_WINDOW(VODecorationButton::OnEnter)
    EVT_LEAVE_WINDOW(VODecorationButton::OnLeave)
    EVT_LEFT_DOWN(VODecorationButton::OnLeftDown)
    EVT_LEFT_UP(VODecorationButton::OnLeftUp)
wxEND_EVENT_TABLE()

VODecorationButton::VODecorationButton(wxBitmap* normal, wxWindow* parent, wxWindowID id, const wxPoint& position,
                                       long style, const wxValidator& validator)
{
    // The normal picture is stored before Create, which takes the size and the outline from it.
    m_bitmaps.Set(NormalSlot, normal);
    Create(parent, id, position, style, validator);
}

bool VODecorationButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style,
                                const wxValidator& validator)
{
    // The control is created as large as the normal picture.
    if (!wxControl::Create(parent, id, position, m_bitmaps.SizeOf(NormalSlot), style, validator, wxControlNameStr))
        return false;
    // A missing or unusable normal picture leaves the button rectangular.
    if (const wxBitmap* normal = m_bitmaps.Get(NormalSlot); normal && normal->IsOk())
        ShapeTo(*normal);
    return true;
}

// Only four slots change; the disabled and focus pictures stay. Nothing is resized or repainted.
void VODecorationButton::SetBitmaps(wxBitmap* normal, wxBitmap* current, wxBitmap* pressed, wxBitmap* fourth)
{
    m_bitmaps.Set(NormalSlot, normal);
    m_bitmaps.Set(CurrentSlot, current);
    m_bitmaps.Set(PressedSlot, pressed);
    m_bitmaps.Set(FourthSlot, fourth);
}

void VODecorationButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The normal picture is always drawn, and at most one state picture goes over it. Disabled
    // wins, then pressed, then hover. The focus picture shows only in the Normal state. Released
    // matches no branch, so after a click only the normal picture shows.
    DrawPicture(dc, m_bitmaps.Get(NormalSlot));
    if (!IsEnabled())
        DrawPicture(dc, m_bitmaps.Get(DisabledSlot));
    else if (m_state == Pressed)
        DrawPicture(dc, m_bitmaps.Get(PressedSlot));
    else if (m_state == Current)
        DrawPicture(dc, m_bitmaps.Get(CurrentSlot));
    else if (m_state == Normal && HasFocus())
        DrawPicture(dc, m_bitmaps.Get(FocusSlot));
}

void VODecorationButton::OnLeftUp(wxMouseEvent& event)
{
    // A release counts only after a press on this button; in any other state it is ignored.
    if (m_state != Pressed)
        return;
    // A release outside is no click and shows the normal look.
    if (!ReleasedInside(event)) {
        ShowState(Normal);
        return;
    }
    // The state is Released before the click is sent, so a handler reading GetState sees it. The
    // repaint follows after the handler returns.
    m_state = Released;
    SendClick();
    Repaint();
}
