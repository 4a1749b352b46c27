// The program's event types.
#include "AppEvents.h"

// Each definition gets its event type a new id when the program starts.
wxDEFINE_EVENT(EVT_ADD_FILES, AddFilesEvent);
wxDEFINE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_STARTED, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);
wxDEFINE_EVENT(EVT_SELECT_ALL, wxCommandEvent);
wxDEFINE_EVENT(EVT_INVERT_SELECTION, wxCommandEvent);
// Row status carries a GaGridCellRenderCommandEvent, so its handlers receive that class, not a
// plain command event.
wxDEFINE_EVENT(EVT_ROW_STATUS, GaGridCellRenderCommandEvent);
wxDEFINE_EVENT(EVT_ROW_STARTED, wxCommandEvent);
wxDEFINE_EVENT(EVT_TYPE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);
