// The drop target of the file list: files and folders dropped from the shell become rows.
#pragma once

#include <wx/arrstr.h>
#include <wx/dnd.h>

class DnDFile : public wxFileDropTarget {
public:
    // `owner` is the window the target is installed on (the list or its grid); the result
    // always goes to the file list (window 2006) of the same frame.
    explicit DnDFile(wxWindow* owner = nullptr) : m_owner(owner) {}

    // What a drop gives, worked out without any message box.
    struct Dropped {
        wxArrayString paths;    // the accepted paths, whole
        int count = 0;          // accepted and refused files, and files found in folders
        wxArrayString refused;  // names not whole, files whose extension the mode does not take
    };
    // Dropped folders contribute their files that the current mode's masks match; dropped
    // files are taken by their lower-cased extension. A name that is not a whole path is
    // refused: it would name something in the program's working folder.
    static Dropped Collect(const wxArrayString& names);

    // Takes the dropped names (true when there are any). The drag source waits for this
    // answer, so folders are listed, the list is told and messages are shown right after.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    static void Deliver(wxWindow* list, const Dropped& dropped);

    wxWindow* m_owner;
};
