// The row-status event: which list row and column to draw, and how (StatusKind); the
// percentage travels in the event's integer.
#pragma once

#include <wx/event.h>

// How a status cell shows its row. Any value other than 1, 2 or 3 shows "Converting...".
enum StatusKind {
    STATUS_CONVERTING = 0,
    STATUS_PERCENT = 1,  // the event's integer, "%d" followed by "%"
    STATUS_STOPPED = 2,  // "Stop"
    STATUS_FAILED = 3,   // "Failed"
};

class GaGridCellRenderCommandEvent : public wxCommandEvent {
public:
    // Type EVT_ROW_STATUS unless given; kind starts as STATUS_PERCENT.
    explicit GaGridCellRenderCommandEvent(wxEventType type = wxEVT_NULL, int id = 0);

    int GetRow() const { return m_row; }
    void SetRow(int row) { m_row = row; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    // Queued events are never copied by the engine, but wx copies an event whenever
    // somebody posts it with AddPendingEvent; without this the copy would lose the row,
    // column and kind.
    wxEvent* Clone() const override { return new GaGridCellRenderCommandEvent(*this); }

private:
    int m_row = 0;
    int m_column = 0;
    int m_kind = STATUS_PERCENT;
};

typedef void (wxEvtHandler::*GaGridCellRenderCommandEventFunction)(GaGridCellRenderCommandEvent&);
#define GaGridCellRenderCommandEventHandler(func) wxEVENT_HANDLER_CAST(GaGridCellRenderCommandEventFunction, func)
// Event-table entry for the row-status event (EVT_ROW_STATUS) of a window id.
#define EVT_GA_GRID_CELL_RENDER(id, func) \
    wx__DECLARE_EVT1(EVT_ROW_STATUS, id, GaGridCellRenderCommandEventHandler(func))
