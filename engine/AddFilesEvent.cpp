// The files-to-add event.
#include "AddFilesEvent.h"

#include "AppEvents.h"

AddFilesEvent::AddFilesEvent(wxEventType type, int id)
    : wxCommandEvent(type == wxEVT_NULL ? static_cast<wxEventType>(EVT_ADD_FILES) : type, id)
{
}
