// Tells how a status cell of the file list draws, by drawing it beside a reference.
#pragma once

#include <cstring>

#include <wx/dcmemory.h>

#include "NyGridCellRenderer.h"
#include "PuGrid.h"
#include "WindowIds.h"

namespace mainwindowtest {

// Whether a row's status cell draws as a finished row does: "100%" over a full orange bar.
inline bool StatusCellShowsDone(PuGrid* grid, int row)
{
    wxGridCellRenderer* shown = grid->GetRenderer(row, COLUMN_STATUS);
    if (!shown)
        return false;
    auto draw = [&](wxGridCellRenderer& renderer) {
        wxBitmap bitmap(168, 28);
        wxMemoryDC dc(bitmap);
        wxGridCellAttr* attr = grid->GetOrCreateCellAttr(row, 4);
        renderer.Draw(*grid, *attr, dc, wxRect(0, 0, 168, 28), row, 4, false);
        attr->DecRef();
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    NyGridCellRenderer done;
    done.SetColour(wxColour(252, 156, 0));
    done.SetLabel("100%");
    done.m_percent = 100;
    const wxImage expected = draw(done);
    const wxImage actual = draw(*shown);
    return memcmp(expected.GetData(), actual.GetData(), 168 * 28 * 3) == 0;
}

}  // namespace mainwindowtest
