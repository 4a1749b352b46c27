// Text cells of the file list, names drawn readably.
#include "FileNameCellRenderer.h"

#include "FileNames.h"

void FileNameCellRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
                                bool isSelected)
{
    // The background and the colours as the plain text cells have them; every cell of the
    // list is filled, so no text ever runs on into the next one.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, column, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    wxRect inner = rect;
    inner.Inflate(-1);
    grid.DrawTextRectangle(dc, platform::ReadableName(grid.GetCellValue(row, column)), inner, attr);
}

wxSize FileNameCellRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int column)
{
    return DoGetBestSize(attr, dc, platform::ReadableName(grid.GetCellValue(row, column)));
}
