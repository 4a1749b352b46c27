// The file list's text cells: a file or output name drawn as people read it, while the cell
// keeps the name itself, which is what a run converts and names its output after.
#pragma once

#include <wx/grid.h>

class FileNameCellRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
              bool isSelected) override;
    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int column) override;
    wxGridCellRenderer* Clone() const override { return new FileNameCellRenderer(*this); }
};
