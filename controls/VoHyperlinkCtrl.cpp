// The text link of the skinned windows.
#include "VoHyperlinkCtrl.h"

#include <wx/dcclient.h>

#include "Platform.h"

wxIMPLEMENT_DYNAMIC_CLASS(VoHyperlinkCtrl, wxControl);

wxBEGIN_EVENT_TABLE(VoHyperlinkCtrl, wxControl)
    EVT_PAINT(VoHyperlinkCtrl::OnPaint)
    EVT_LEFT_DOWN(VoHyperlinkCtrl::OnLeftDown)
    EVT_ENTER_WINDOW(VoHyperlinkCtrl::OnEnter)
    EVT_LEAVE_WINDOW(VoHyperlinkCtrl::OnLeave)
wxEND_EVENT_TABLE()

VoHyperlinkCtrl::VoHyperlinkCtrl(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& address,
                                 const wxPoint& position)
{
    Create(parent, id, label, address, position);
}

bool VoHyperlinkCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& address,
                             const wxPoint& position)
{
    // The control starts at the default size; SetFont below resizes it to the label.
    if (!wxControl::Create(parent, id, position, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, wxControlNameStr))
        return false;
    // The label must be stored before SetFont, which measures it.
    m_label = label;
    m_address = address;
    SetForegroundColour(*wxBLUE);
    wxFont font = GetFont();
    font.SetUnderlined(true);
    // This calls the override, which gives the link its size.
    SetFont(font);
    Bind(wxEVT_ERASE_BACKGROUND, &VoHyperlinkCtrl::OnEraseBackground, this);
    return true;
}

wxSize VoHyperlinkCtrl::MeasureLabel() const
{
    // Text cannot be measured without a native window, so the size is 0 x 0, as for a SetFont
    // before Create.
    if (!GetHandle())
        return wxSize(0, 0);
    int width = 0, height = 0;
    GetTextExtent(m_label, &width, &height);
    return wxSize(width, height);
}

bool VoHyperlinkCtrl::SetFont(const wxFont& font)
{
    const bool changed = wxControl::SetFont(font);
    // The cached best size is dropped so that the next query measures with the new font.
    InvalidateBestSize();
    const wxSize size = MeasureLabel();
    // With size flags 0, the -1 values keep the current position. The size is exactly the label's
    // extent, even when that is 0 x 0.
    SetSize(-1, -1, size.x, size.y, 0);
    return changed;
}

void VoHyperlinkCtrl::SetBackgroundBitmap(wxBitmap* bitmap)
{
    // The old background is deleted and the new one taken over; the whole link is then repainted.
    m_background.reset(bitmap);
    Refresh(true, nullptr);
}

wxSize VoHyperlinkCtrl::DoGetBestSize() const
{
    return MeasureLabel();
}

void VoHyperlinkCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // The text is drawn without filling its background, so the erased picture shows around the
    // letters.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(m_label, 0, 0);
}

void VoHyperlinkCtrl::OnEraseBackground(wxEraseEvent& event)
{
    if (!m_background || !m_background->IsOk()) {
        event.Skip();
        return;
    }
    if (wxDC* dc = event.GetDC()) {
        // The picture is drawn from the link's origin without a mask; the window clips anything
        // larger.
        dc->DrawBitmap(*m_background, 0, 0, false);
    } else {
        wxClientDC own(this);
        own.DrawBitmap(*m_background, 0, 0, false);
    }
}

void VoHyperlinkCtrl::OnLeftDown(wxMouseEvent&)
{
    // The address opens on the press itself, with no wait for a release.
    platform::OpenInShell(m_address);
}

void VoHyperlinkCtrl::OnEnter(wxMouseEvent&)
{
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void VoHyperlinkCtrl::OnLeave(wxMouseEvent&)
{
    // The null cursor gives the window back its default cursor.
    SetCursor(wxNullCursor);
}
