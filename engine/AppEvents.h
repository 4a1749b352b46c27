// The program's own event types; the window ids they are addressed to are in WindowIds.h.
#pragma once

#include <wx/event.h>

#include "AddFilesEvent.h"
#include "GaGridCellRenderCommandEvent.h"
#include "WindowIds.h"

// Allocated once during static initialisation. The file list, the frame and the menu bar
// bind to them by name.
wxDECLARE_EVENT(EVT_ADD_FILES, AddFilesEvent);                  // paths, to the file list
wxDECLARE_EVENT(EVT_CONVERT_FINISHED, wxCommandEvent);          // to the top window
wxDECLARE_EVENT(EVT_CONVERT_STARTED, wxCommandEvent);           // to the top window
wxDECLARE_EVENT(EVT_CONVERT_ALL, wxCommandEvent);               // Start button to the list, int 1
wxDECLARE_EVENT(EVT_SELECT_ALL, wxCommandEvent);                // menu bar to the list
wxDECLARE_EVENT(EVT_INVERT_SELECTION, wxCommandEvent);          // menu bar to the list
wxDECLARE_EVENT(EVT_ROW_STATUS, GaGridCellRenderCommandEvent);  // row, column, kind, percent
wxDECLARE_EVENT(EVT_ROW_STARTED, wxCommandEvent);               // int: the list row
wxDECLARE_EVENT(EVT_TYPE_CHANGED, wxCommandEvent);              // id: the new mode id
wxDECLARE_EVENT(EVT_UPDATE_RESULT, wxCommandEvent);             // string: offered version
