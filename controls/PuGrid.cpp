// File grid.
#include "PuGrid.h"

#include <set>

wxIMPLEMENT_CLASS(PuGrid, wxGrid);

wxBEGIN_EVENT_TABLE(PuGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(PuGrid::OnCellLeftClick)
wxEND_EVENT_TABLE()

PuGrid::PuGrid(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
               const wxString& name)
{
    Create(parent, id, position, size, style, name);
}

bool PuGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                    const wxString& name)
{
    if (!wxGrid::Create(parent, id, position, size, style, name))
        return false;
    // The press handler goes on the grid window, the child that shows the cells, because presses
    // on the cells and on the empty band below them reach that window and not the grid itself.
    GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &PuGrid::OnGridLeftDown, this);
    return true;
}

void PuGrid::OnCellLeftClick(wxGridEvent& event)
{
    // Without Ctrl the grid's own click handling runs; with Ctrl the event is kept here, so the
    // grid's own Ctrl-click handling does not run.
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    const int row = event.GetRow();
    // Column 0 decides for the whole row. A row whose first cell is unselected is added to the
    // selection, and the rows already selected stay selected. A selected row is removed, and then
    // the grid is repainted.
    if (!IsInSelection(row, 0)) {
        SelectRow(row, true);
    } else {
        DeselectRow(row);
        Refresh(true);
    }
}

void PuGrid::OnGridLeftDown(wxMouseEvent& event)
{
    // The click position is in the visible window; rows are laid out on the whole list.
    const wxPoint logical = CalcUnscrolledPosition(event.GetPosition());
    // YToRow gives wxNOT_FOUND past the last row. Example: 10 rows of 20 px scrolled down by 100
    // px, and a press at window y 150. Its logical y is 250, beyond 200, so the selection is
    // cleared.
    if (YToRow(logical.y) == wxNOT_FOUND) {
        // Not passed on: in a scrolled list the grid's own handling would take a press in
        // the band under the last row for that row and select it again.
        ClearSelection();
        return;
    }
    event.Skip();
}

void PuGrid::RefreshCell(int row, int column)
{
    wxRect rect = CellToRect(row, column);
    // CellToRect is in logical coordinates; a hidden row or column gives a zero width or height.
    if (rect.width < 1 || rect.height < 1)
        return;
    // The grid window's Refresh takes window coordinates, so the rectangle is shifted by the
    // scroll offset first.
    CalcScrolledPosition(rect.x, rect.y, &rect.x, &rect.y);
    GetGridWindow()->Refresh(true, &rect);
}

wxGridCellRenderer* PuGrid::GetRenderer(int row, int column)
{
    wxGridCellRenderer* renderer = GetCellRenderer(row, column);
    // GetCellRenderer adds a reference. It is dropped only while another one remains: a count of 2
    // becomes 1, and a count of 1 stays 1.
    if (renderer && renderer->GetRefCount() > 1)
        renderer->DecRef();
    return renderer;
}

wxGridCellEditor* PuGrid::GetEditor(int row, int column)
{
    wxGridCellEditor* editor = GetCellEditor(row, column);
    if (editor && editor->GetRefCount() > 1)
        editor->DecRef();
    return editor;
}

wxArrayInt PuGrid::GetAllSelectedRows() const
{
    std::set<int> rows;
    // Rows selected whole.
    for (int row : GetSelectedRows())
        rows.insert(row);
    const wxGridCellCoordsArray topLeft = GetSelectionBlockTopLeft();
    const wxGridCellCoordsArray bottomRight = GetSelectionBlockBottomRight();
    // Top-left and bottom-right entries are paired by index; min keeps k within both arrays.
    const size_t blocks = std::min(topLeft.size(), bottomRight.size());
    // Example: row 3 selected whole, and a block over rows 2 to 4. The set holds 2, 3, 4 once each
    // and yields them in ascending order.
    for (size_t k = 0; k < blocks; ++k)
        for (int row = topLeft[k].GetRow(); row <= bottomRight[k].GetRow(); ++row)
            rows.insert(row);
    wxArrayInt result;
    for (int row : rows)
        result.push_back(row);
    return result;
}
