// The files-to-add event: the files found by a folder scan, each looked up already, handed
// to the file list. The paths travel as a list, so a name holding any character reaches the
// list whole.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>

#include "FileRowInfo.h"

class AddFilesEvent : public wxCommandEvent {
public:
    // Type EVT_ADD_FILES unless given.
    explicit AddFilesEvent(wxEventType type = wxEVT_NULL, int id = 0);

    const std::vector<AddedFile>& GetFiles() const { return m_files; }
    void SetFiles(std::vector<AddedFile> files) { m_files = std::move(files); }
    // The files, leaving none: the list takes them over.
    std::vector<AddedFile> TakeFiles() { return std::move(m_files); }
    // The files' paths, in order.
    wxArrayString GetPaths() const;

    wxEvent* Clone() const override { return new AddFilesEvent(*this); }

private:
    std::vector<AddedFile> m_files;
};

typedef void (wxEvtHandler::*AddFilesEventFunction)(AddFilesEvent&);
#define AddFilesEventHandler(func) wxEVENT_HANDLER_CAST(AddFilesEventFunction, func)
// Event-table entry for the files-to-add event (EVT_ADD_FILES) of a window id.
#define EVT_ADD_FILES_EVENT(id, func) wx__DECLARE_EVT1(EVT_ADD_FILES, id, AddFilesEventHandler(func))
