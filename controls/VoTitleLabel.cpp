// A skinned label that drags its window.
#include "VoTitleLabel.h"

#include "GaWindowMove.h"

wxBEGIN_EVENT_TABLE(VoTitleLabel, VoStaticLabel)
    EVT_LEFT_DOWN(VoTitleLabel::OnLeftDown)
    EVT_LEFT_UP(VoTitleLabel::OnLeftUp)
    EVT_MOTION(VoTitleLabel::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(VoTitleLabel::OnCaptureLost)
wxEND_EVENT_TABLE()

VoTitleLabel::VoTitleLabel(wxBitmap* background, const wxString& text, wxWindow* parent, wxWindowID id,
                           const wxPoint& position, const wxFont& font, const wxColour& colour)
    : VoStaticLabel(background, text, parent, id, position, font, colour)
{
}

void VoTitleLabel::OnLeftDown(wxMouseEvent& event)
{
    if (m_moveWindow)
        GaWindowMove::BeginMove(m_moveWindow, this, event, m_grabOffset);
}

void VoTitleLabel::OnMotion(wxMouseEvent& event)
{
    if (m_moveWindow)
        GaWindowMove::DoMove(m_moveWindow, this, event, m_grabOffset);
}

void VoTitleLabel::OnLeftUp(wxMouseEvent& event)
{
    GaWindowMove::EndMove(m_moveWindow, this, event, m_grabOffset);
}

void VoTitleLabel::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the pointer: the drag ends here, motion waits for the next press.
}
