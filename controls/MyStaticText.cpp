// A one-line label over a skin piece that can drag its window.
#include "MyStaticText.h"

#include <wx/dcclient.h>

#include "GaWindowMove.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyStaticText, wxControl);

// The mouse handlers pass the events on to GaWindowMove only when a window to move was given.
wxBEGIN_EVENT_TABLE(MyStaticText, wxControl)
    EVT_PAINT(MyStaticText::OnPaintEvent)
    EVT_LEFT_DOWN(MyStaticText::OnLeftDown)
    EVT_LEFT_UP(MyStaticText::OnLeftUp)
    EVT_MOTION(MyStaticText::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(MyStaticText::OnCaptureLost)
wxEND_EVENT_TABLE()

bool MyStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxFont& font,
                          wxWindow* moveWindow, const wxPoint& pos, const wxSize& size, long style,
                          const wxValidator& validator)
{
    m_label = label;
    m_font = font;
    m_moveWindow = moveWindow;
    // The fields are set before the window exists, so any paint after creation finds the label and
    // font.
    return wxControl::Create(parent, id, pos, size, style, validator, wxControlNameStr);
}

void MyStaticText::SetText(const wxString& text)
{
    m_label = text;
    int width = 0, height = 0;
    // The label's own font is measured when valid, otherwise the control's; the control becomes
    // exactly the text's extent, with no padding.
    GetTextExtent(m_label, &width, &height, nullptr, nullptr, m_font.IsOk() ? &m_font : nullptr);
    // The -1 position keeps the control where it is.
    SetSize(-1, -1, width, height, 0);
    Refresh(true, nullptr);
}

wxSize MyStaticText::DoGetBestSize() const
{
    // Best size is the current size, so sizers keep the size set by Create or SetText instead of
    // measuring the text.
    return GetSize();
}

void MyStaticText::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_font.IsOk())
        dc.SetFont(m_font);
    // Without a skin piece the control's own background shows under the text.
    if (m_background && m_background->IsOk())
        dc.DrawBitmap(*m_background, 0, 0, false);
    // In transparent mode the text background colour is not painted, so the skin shows between the
    // letters.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetTextBackground(*wxWHITE);
    dc.DrawText(m_label, 0, 0);
}

void MyStaticText::OnLeftDown(wxMouseEvent& event)
{
    // The press captures this label, and DoMove moves the window only while the label holds that
    // capture.
    if (m_moveWindow)
        GaWindowMove::BeginMove(m_moveWindow, this, event, m_dragOffset);
}

void MyStaticText::OnLeftUp(wxMouseEvent& event)
{
    if (m_moveWindow)
        GaWindowMove::EndMove(m_moveWindow, this, event, m_dragOffset);
}

void MyStaticText::OnMotion(wxMouseEvent& event)
{
    if (m_moveWindow)
        GaWindowMove::DoMove(m_moveWindow, this, event, m_dragOffset);
}

void MyStaticText::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The system took the pointer away mid-drag: the drag simply ends where it is.
}
