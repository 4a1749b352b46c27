// The file list's grid: Ctrl-click toggles a whole row, a click below the rows clears the
// selection, and every selected row can be listed once.
#pragma once

#include <wx/grid.h>

class PuGrid : public wxGrid {
public:
    PuGrid() = default;
    PuGrid(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS, const wxString& name = wxGridNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS, const wxString& name = wxGridNameStr);

    // Repaints one cell; a hidden or zero-sized cell is left alone.
    void RefreshCell(int row, int column);

    // The cell's renderer (editor) without the extra reference wxGrid hands out: the caller
    // must not DecRef it. The last reference is never dropped here.
    wxGridCellRenderer* GetRenderer(int row, int column);
    wxGridCellEditor* GetEditor(int row, int column);

    // Every selected row, whole rows and rows of selected blocks alike, ascending and each
    // once: wx lists rows selected in row mode both as rows and as blocks.
    wxArrayInt GetAllSelectedRows() const;

private:
    void OnCellLeftClick(wxGridEvent& event);
    void OnGridLeftDown(wxMouseEvent& event);

    wxDECLARE_CLASS(PuGrid);
    wxDECLARE_EVENT_TABLE();
};
