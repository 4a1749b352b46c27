// The drop target of the file list: files and folders dropped from the shell become rows.
#pragma once

#include <wx/dnd.h>

class DnDFile : public wxFileDropTarget {
public:
    DnDFile() = default;

    // Answers true when something was handed to the file list (window 2006).
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;
};
