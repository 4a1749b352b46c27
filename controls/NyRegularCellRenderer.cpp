// Finished-cell renderer.
#include "NyRegularCellRenderer.h"

#include <wx/brush.h>
#include <wx/dc.h>

void NyRegularCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
                                 bool isSelected)
{
    wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, column, isSelected);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(252, 156, 0)));
    // The filled rectangle covers the whole cell, hiding the base renderer's text, so only the
    // white "100%" at the top left shows.
    dc.DrawRectangle(rect);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawLabel("100%", wxNullBitmap, rect, 0, -1);
}
