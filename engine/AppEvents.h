// The program's own event types; the window ids they are addressed to are in WindowIds.h.
#pragma once

#include <wx/event.h>

#include "GaGridCellRenderCommandEvent.h"
#include "WindowIds.h"

// Twenty types, allocated once during static initialisation in index order. The file
// list, the frame and the menu bar bind to them by name; the reserved ones are allocated
// so that every index keeps its value, and are never sent.
wxDECLARE_EVENT(EVT_ADD_FILES, wxCommandEvent);            // 0  path list ("|"-ended), id 2006
wxDECLARE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);     // 1  to the top window
wxDECLARE_EVENT(EVT_CONVERT_STARTED, wxCommandEvent);      // 2  to the top window
wxDECLARE_EVENT(EVT_APP_RESERVED_3, wxCommandEvent);       // 3
wxDECLARE_EVENT(EVT_APP_RESERVED_4, wxCommandEvent);       // 4
wxDECLARE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);          // 5  Start button to the list, int 1
wxDECLARE_EVENT(EVT_SELECT_ALL, wxCommandEvent);           // 6
wxDECLARE_EVENT(EVT_INVERT_SELECTION, wxCommandEvent);     // 7
wxDECLARE_EVENT(EVT_APP_RESERVED_8, wxCommandEvent);       // 8
wxDECLARE_EVENT(EVT_APP_RESERVED_9, wxCommandEvent);       // 9
wxDECLARE_EVENT(EVT_APP_RESERVED_10, wxCommandEvent);      // 10
wxDECLARE_EVENT(EVT_ROW_STATUS, GaGridCellRenderCommandEvent);  // 11 row, column, kind, percent
wxDECLARE_EVENT(EVT_APP_RESERVED_12, wxCommandEvent);      // 12
wxDECLARE_EVENT(EVT_STATUS_TEXT, wxCommandEvent);          // 13 top window, no handler
wxDECLARE_EVENT(EVT_ROW_STARTED, wxCommandEvent);          // 14 int: the list row
wxDECLARE_EVENT(EVT_APP_RESERVED_15, wxCommandEvent);      // 15
wxDECLARE_EVENT(EVT_APP_RESERVED_16, wxCommandEvent);      // 16
wxDECLARE_EVENT(EVT_APP_RESERVED_17, wxCommandEvent);      // 17
wxDECLARE_EVENT(EVT_TYPE_CHANGED, wxCommandEvent);         // 18 id: the new mode id
wxDECLARE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);        // 19 string: offered version

enum { APP_EVENT_COUNT = 20 };

// The type at an index from 0 to 19, wxEVT_NULL outside.
wxEventType AppEventType(int index);
