// Finished status cell: a full orange cell reading "100%".
#pragma once

#include <wx/grid.h>

class NyRegularCellRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
              bool isSelected) override;
};
