// Skin-piece panel.
#include "NyPieceWindow.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(NyPieceWindow, wxPanel);

wxBEGIN_EVENT_TABLE(NyPieceWindow, wxPanel)
    EVT_PAINT(NyPieceWindow::OnPaint)
wxEND_EVENT_TABLE()

NyPieceWindow::NyPieceWindow(wxWindow* parent, wxBitmap* bitmap, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style, const wxString& name)
{
    // The result of Create is not checked; if it fails, m_bitmap stays null, so the destructor
    // deletes nothing.
    Create(parent, bitmap, id, position, size, style, name);
}

NyPieceWindow::~NyPieceWindow()
{
    // The panel owns the bitmap it was given.
    delete m_bitmap;
    m_bitmap = nullptr;
}

bool NyPieceWindow::Create(wxWindow* parent, wxBitmap* bitmap, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style, const wxString& name)
{
    if (!wxPanel::Create(parent, id, position, size, style, name))
        return false;
    // The bitmap is taken over only after the panel exists, so a failed Create leaves it with the
    // caller.
    m_bitmap = bitmap;
    return true;
}

void NyPieceWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Drawn unscaled at the top-left corner with its mask, so transparent parts show the panel's
    // own background.
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
}

// Kept for panels that want the skin drawn while erasing; the event table does not use it.
void NyPieceWindow::OnEraseBackground(wxEraseEvent& event)
{
    if (event.GetDC() && m_bitmap && m_bitmap->IsOk())
        event.GetDC()->DrawBitmap(*m_bitmap, 0, 0, true);
}
