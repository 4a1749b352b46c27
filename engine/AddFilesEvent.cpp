// The files-to-add event.
#include "AddFilesEvent.h"

#include "AppEvents.h"

// A default-built event takes the type EVT_ADD_FILES, not wxEVT_NULL.
AddFilesEvent::AddFilesEvent(wxEventType type, int id)
    : wxCommandEvent(type == wxEVT_NULL ? static_cast<wxEventType>(EVT_ADD_FILES) : type, id)
{
}

wxArrayString AddFilesEvent::GetPaths() const
{
    wxArrayString paths;
    // One slot is reserved for each file.
    paths.reserve(m_files.size());
    for (const AddedFile& file : m_files)
        paths.Add(file.path);
    return paths;
}
