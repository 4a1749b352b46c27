// The files-to-add event: the paths found by a folder scan, handed to the file list. The
// paths travel as a list, so a name holding any character reaches the list whole.
#pragma once

#include <wx/arrstr.h>
#include <wx/event.h>

class AddFilesEvent : public wxCommandEvent {
public:
    // Type EVT_ADD_FILES unless given.
    explicit AddFilesEvent(wxEventType type = wxEVT_NULL, int id = 0);

    const wxArrayString& GetPaths() const { return m_paths; }
    void SetPaths(const wxArrayString& paths) { m_paths = paths; }

    wxEvent* Clone() const override { return new AddFilesEvent(*this); }

private:
    wxArrayString m_paths;
};

typedef void (wxEvtHandler::*AddFilesEventFunction)(AddFilesEvent&);
#define AddFilesEventHandler(func) wxEVENT_HANDLER_CAST(AddFilesEventFunction, func)
// Event-table entry for the files-to-add event (EVT_ADD_FILES) of a window id.
#define EVT_ADD_FILES_EVENT(id, func) wx__DECLARE_EVT1(EVT_ADD_FILES, id, AddFilesEventHandler(func))
