// Progress-bar cell renderer.
#include "NyGridCellRenderer.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/settings.h>

void NyGridCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
                              bool isSelected)
{
    // The base renderer paints the cell's background and text first; the bar and label are drawn
    // over them.
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, column, isSelected);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetPen(*wxBLACK_PEN);
    wxBrush brush;
    brush.SetColour(m_colour);
    dc.SetBrush(brush);
    if (m_percent != 0)
        dc.DrawRectangle(rect.x, rect.y, m_percent * rect.width / 100, rect.height);
    dc.SetTextForeground(*wxBLACK);
    // Alignment 0 puts the label at the cell's top left.
    dc.DrawLabel(m_label, wxNullBitmap, rect, 0, -1);
}
