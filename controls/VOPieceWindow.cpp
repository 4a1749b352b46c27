// Shapeable skin-piece panel.
#include "VOPieceWindow.h"

#include <wx/dcclient.h>

#include "ImageUtil.h"
#include "WindowShape.h"

wxBEGIN_EVENT_TABLE(VOPieceWindow, wxPanel)
    EVT_PAINT(VOPieceWindow::OnPaint)
wxEND_EVENT_TABLE()

VOPieceWindow::~VOPieceWindow()
{
    // The panel owns its bitmap.
    delete m_bitmap;
    m_bitmap = nullptr;
}

bool VOPieceWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, long style)
{
    // Without a usable bitmap the panel is created 0 x 0.
    wxSize size(0, 0);
    if (m_bitmap && m_bitmap->IsOk())
        size = m_bitmap->GetSize();
    return wxPanel::Create(parent, id, position, size, style, wxPanelNameStr);
}

void VOPieceWindow::ShapeFromBitmap(const wxBitmap& bitmap)
{
    // The outline comes from the `bitmap` argument, which need not be the panel's own bitmap.
    platform::SetWindowRgn(this, ImageUtil::CreateMaskRegion(bitmap), true);
}

void VOPieceWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The bitmap is drawn with its mask, so pixels in the mask colour leave what lies beneath.
    if (m_bitmap && m_bitmap->IsOk())
        dc.DrawBitmap(*m_bitmap, 0, 0, true);
}
