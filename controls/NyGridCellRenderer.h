// Status cell of a row being converted: a bar as wide as the percentage, a label over it.
#pragma once

#include <wx/grid.h>

class NyGridCellRenderer : public wxGridCellStringRenderer {
public:
    NyGridCellRenderer() = default;

    void SetColour(const wxColour& colour) { m_colour = colour; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxColour& GetColour() const { return m_colour; }
    const wxString& GetLabel() const { return m_label; }

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int column,
              bool isSelected) override;

    int m_percent = 0;  // written directly by the list; not clamped

private:
    wxString m_label;
    wxColour m_colour;
};
