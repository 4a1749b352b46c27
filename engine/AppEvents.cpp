// The program's event types. Defined in index order in this one file, so static
// initialisation allocates them one after the other.
#include "AppEvents.h"

wxDEFINE_EVENT(EVT_ADD_FILES, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_STARTED, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_3, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_4, wxCommandEvent);
wxDEFINE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);
wxDEFINE_EVENT(EVT_SELECT_ALL, wxCommandEvent);
wxDEFINE_EVENT(EVT_INVERT_SELECTION, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_8, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_9, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_10, wxCommandEvent);
wxDEFINE_EVENT(EVT_ROW_STATUS, GaGridCellRenderCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_12, wxCommandEvent);
wxDEFINE_EVENT(EVT_STATUS_TEXT, wxCommandEvent);
wxDEFINE_EVENT(EVT_ROW_STARTED, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_15, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_16, wxCommandEvent);
wxDEFINE_EVENT(EVT_APP_RESERVED_17, wxCommandEvent);
wxDEFINE_EVENT(EVT_TYPE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);

wxEventType AppEventType(int index)
{
    switch (index) {
    case 0: return EVT_ADD_FILES;
    case 1: return EVT_CONVERT_FINISHED;
    case 2: return EVT_CONVERT_STARTED;
    case 3: return EVT_APP_RESERVED_3;
    case 4: return EVT_APP_RESERVED_4;
    case 5: return EVT_CONVERT_ALL;
    case 6: return EVT_SELECT_ALL;
    case 7: return EVT_INVERT_SELECTION;
    case 8: return EVT_APP_RESERVED_8;
    case 9: return EVT_APP_RESERVED_9;
    case 10: return EVT_APP_RESERVED_10;
    case 11: return EVT_ROW_STATUS;
    case 12: return EVT_APP_RESERVED_12;
    case 13: return EVT_STATUS_TEXT;
    case 14: return EVT_ROW_STARTED;
    case 15: return EVT_APP_RESERVED_15;
    case 16: return EVT_APP_RESERVED_16;
    case 17: return EVT_APP_RESERVED_17;
    case 18: return EVT_TYPE_CHANGED;
    case 19: return EVT_UPDATE_RESULT;
    default: return wxEVT_NULL;
    }
}
