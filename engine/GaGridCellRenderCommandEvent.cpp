// The row-status event.
#include "GaGridCellRenderCommandEvent.h"

#include "AppEvents.h"

// A null type becomes EVT_ROW_STATUS, so a default-built event is a row-status event.
GaGridCellRenderCommandEvent::GaGridCellRenderCommandEvent(wxEventType type, int id)
    : wxCommandEvent(type == wxEVT_NULL ? static_cast<wxEventType>(EVT_ROW_STATUS) : type, id)
{
}
