// Tells how a status cell of the file list draws, by drawing it beside a reference.
#pragma once

#include <cstring>

#include <wx/dcmemory.h>

#include "NyGridCellRenderer.h"
#include "PuGrid.h"
#include "WindowIds.h"

namespace mainwindowtest {

// Whether a row's status cell draws `label` over a bar `percent` wide in the progress colour,
// with no text of the cell's own ("Not Converted") left under it.
inline bool StatusCellShows(PuGrid* grid, int row, const wxString& label, int percent)
{
    wxGridCellRenderer* shown = grid->GetRenderer(row, COLUMN_STATUS);
    if (!shown || !grid->GetCellValue(row, COLUMN_STATUS).Trim().empty())
        return false;
    auto draw = [&](wxGridCellRenderer& renderer) {
        wxBitmap bitmap(168, 28);
        wxMemoryDC dc(bitmap);
        wxGridCellAttr* attr = grid->GetOrCreateCellAttr(row, COLUMN_STATUS);
        renderer.Draw(*grid, *attr, dc, wxRect(0, 0, 168, 28), row, COLUMN_STATUS, false);
        attr->DecRef();
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    NyGridCellRenderer reference;
    reference.SetColour(wxColour(252, 156, 0));
    reference.SetLabel(label);
    reference.m_percent = percent;
    const wxImage expected = draw(reference);
    const wxImage actual = draw(*shown);
    return memcmp(expected.GetData(), actual.GetData(), 168 * 28 * 3) == 0;
}

// Whether a row's status cell draws as a finished row does: "100%" over a full orange bar.
inline bool StatusCellShowsDone(PuGrid* grid, int row)
{
    return StatusCellShows(grid, row, "100%", 100);
}

}  // namespace mainwindowtest
