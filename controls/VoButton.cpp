// The four-state picture button of the round dialogs.
#include "VoButton.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(VoButton, wxControl);

wxBEGIN_EVENT_TABLE(VoButton, wxControl)
    EVT_PAINT(VoButton::OnPaint)
    EVT_ERASE_BACKGROUND(VoButton::OnEraseBackground)
    EVT_SET_FOCUS(VoButton::OnFocus)
    EVT_KILL_FOCUS(VoButton::OnFocus)
    EVT_ENTER_WINDOW(VoButton::OnEnter)
    EVT_LEAVE_WINDOW(VoButton::OnLeave)
    EVT_LEFT_DOWN(VoButton::OnLeftDown)
    EVT_LEFT_UP(VoButton::OnLeftUp)
wxEND_EVENT_TABLE()

VoButton::VoButton(wxBitmap* background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed, wxWindow* parent,
                   wxWindowID id, const wxPoint& position, wxBitmap* focus, wxBitmap* disabled)
    : m_background(background)
{
    // The pictures are stored before Create, which takes the size from the normal one.
    m_bitmaps.Set(NormalSlot, normal);
    m_bitmaps.Set(CurrentSlot, current);
    m_bitmaps.Set(PressedSlot, pressed);
    m_bitmaps.Set(FocusSlot, focus);
    m_bitmaps.Set(DisabledSlot, disabled);
    Create(parent, id, position);
}

bool VoButton::Create(wxWindow* parent, wxWindowID id, const wxPoint& position)
{
    if (!wxControl::Create(parent, id, position, m_bitmaps.SizeOf(NormalSlot), wxBORDER_NONE, wxDefaultValidator,
                           wxControlNameStr))
        return false;
    // Only a picture with alpha has an outline of its own; an opaque one keeps the button
    // rectangular.
    const wxBitmap* normal = m_bitmaps.Get(NormalSlot);
    // The picture is converted to an image only to test for alpha.
    if (normal && normal->IsOk() && normal->ConvertToImage().HasAlpha())
        ShapeTo(*normal);
    return true;
}

void VoButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The normal picture is drawn first. Disabled wins over the state pictures. Current and
    // Pressed are exclusive values of m_state. Focus shows only when the button is neither hovered
    // nor pressed.
    DrawPicture(dc, m_bitmaps.Get(NormalSlot));
    if (!IsEnabled())
        DrawPicture(dc, m_bitmaps.Get(DisabledSlot));
    else if (m_state == Current)
        DrawPicture(dc, m_bitmaps.Get(CurrentSlot));
    else if (m_state == Pressed)
        DrawPicture(dc, m_bitmaps.Get(PressedSlot));
    else if (HasFocus())
        DrawPicture(dc, m_bitmaps.Get(FocusSlot));
}

void VoButton::OnEraseBackground(wxEraseEvent& event)
{
    // Without a usable skin, default erasing runs.
    if (!m_background || !m_background->IsOk()) {
        event.Skip();
        return;
    }
    std::unique_ptr<wxClientDC> ownDC;
    // The erase event may carry no DC. A client DC is then made and freed when the handler ends.
    wxDC* dc = event.GetDC();
    if (!dc) {
        ownDC = std::make_unique<wxClientDC>(this);
        dc = ownDC.get();
    }
    const wxPoint at = GetPosition();
    const wxSize size = GetSize();
    // GetPosition is in the parent's client coordinates, where the skin is assumed to start. The
    // piece is clipped to the skin's edge. Example: a skin 300 px wide, and a 24 px button at x
    // 290, gives a width of min(24, 10) = 10.
    const int width = std::min(size.x, m_background->GetWidth() - at.x);
    const int height = std::min(size.y, m_background->GetHeight() - at.y);
    // A button at a negative position or wholly beyond the skin gets nothing drawn. The event is
    // not skipped, so no default erase happens either.
    if (at.x < 0 || at.y < 0 || width <= 0 || height <= 0)
        return;
    // The skin piece is drawn at the button's origin without a mask.
    dc->DrawBitmap(m_background->GetSubBitmap(wxRect(at.x, at.y, width, height)), 0, 0, false);
}

void VoButton::OnLeftUp(wxMouseEvent& event)
{
    // A release outside neither clicks nor leaves the hover look behind.
    const bool inside = ReleasedInside(event);
    // A click needs a press on this button followed by a release inside it.
    if (m_state == Pressed && inside)
        SendClick();
    // Inside, the pointer is still over the button, so the hover look returns; outside, the normal
    // look returns.
    ShowState(inside ? Current : Normal);
}
