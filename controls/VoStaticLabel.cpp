// A text label painted straight onto a skinned window.
#include "VoStaticLabel.h"

#include <memory>

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(VoStaticLabel, wxControl);

wxBEGIN_EVENT_TABLE(VoStaticLabel, wxControl)
    EVT_PAINT(VoStaticLabel::OnPaint)
    EVT_ERASE_BACKGROUND(VoStaticLabel::OnEraseBackground)
wxEND_EVENT_TABLE()

VoStaticLabel::VoStaticLabel(wxBitmap* background, const wxString& text, wxWindow* parent, wxWindowID id,
                             const wxPoint& position, const wxFont& font, const wxColour& colour)
    : m_background(background), m_label(text), m_font(font), m_colour(colour)
{
    Create(parent, id, position);
}

bool VoStaticLabel::Create(wxWindow* parent, wxWindowID id, const wxPoint& position)
{
    // GTK measures text only on a window that exists: create small, then fit.
    if (!wxControl::Create(parent, id, position, wxSize(1, 1), wxBORDER_NONE, wxDefaultValidator, wxControlNameStr))
        return false;
    FitToText();
    return true;
}

wxSize VoStaticLabel::MeasureText() const
{
    if (!GetHandle())
        return wxSize(0, 0);
    int width = 0, height = 0;
    GetTextExtent(m_label, &width, &height, nullptr, nullptr, m_font.IsOk() ? &m_font : nullptr);
    return wxSize(width, height);
}

void VoStaticLabel::FitToText()
{
    const wxSize size = MeasureText();
    InvalidateBestSize();
    SetSize(-1, -1, size.x, size.y, 0);
}

void VoStaticLabel::SetLabel(const wxString& text)
{
    m_label = text;
    FitToText();
    Refresh(true);
    Update();
}

void VoStaticLabel::SetLabelFont(const wxFont& font)
{
    m_font = font;
    FitToText();
    Refresh(true);
    Update();
}

wxSize VoStaticLabel::DoGetBestSize() const
{
    return MeasureText();
}

void VoStaticLabel::OnEraseBackground(wxEraseEvent& event)
{
    std::unique_ptr<wxClientDC> ownDC;
    wxDC* dc = event.GetDC();
    if (!dc) {
        ownDC = std::make_unique<wxClientDC>(this);
        dc = ownDC.get();
    }
    if (!m_background || !m_background->IsOk())
        return;
    // Only the part of the label that lies on the skin is cut; a label at or past the
    // skin's edge has nothing under it to draw (and an empty cut is an error in wx).
    const wxRect onSkin = wxRect(GetPosition(), GetSize()).Intersect(wxRect(m_background->GetSize()));
    if (onSkin.IsEmpty())
        return;
    const wxBitmap piece = m_background->GetSubBitmap(onSkin);
    dc->DrawBitmap(piece, onSkin.GetPosition() - GetPosition(), false);
}

void VoStaticLabel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_font.IsOk())
        dc.SetFont(m_font);
    dc.SetTextForeground(m_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(m_label, 0, 0);
}
