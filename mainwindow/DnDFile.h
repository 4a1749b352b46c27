// The drop target of the file list: files and folders dropped from the shell become rows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dnd.h>

#include "FileRowInfo.h"

struct ConvertModeInfo;

class DnDFile : public wxFileDropTarget {
public:
    // `owner` is the window the target is installed on (the list or its grid); the result
    // always goes to the file list (window 2006) of the same frame.
    explicit DnDFile(wxWindow* owner = nullptr);
    ~DnDFile() override;

    // What a drop gives, worked out without any message box.
    struct Dropped {
        std::vector<AddedFile> files;  // the accepted files, whole paths, each looked up
        int count = 0;                 // accepted and refused files, and files found in folders
        wxArrayString refused;         // names not whole, files whose extension the mode does not take
    };
    // Dropped folders contribute their files that the masks of `mode` match; dropped files
    // are taken by their lower-cased extension. A name that is not a whole path is refused:
    // it would name something in the program's working folder. The accepted files are then
    // looked up once each (FileAdder::LookUpFiles), so the list has their rows at hand.
    // `stopped` is asked between the names, between a folder's entries and between the
    // look-ups (from several threads); once it answers true the result is partial.
    static Dropped Collect(const wxArrayString& names, const ConvertModeInfo& mode,
                           const std::function<bool()>& stopped = std::function<bool()>());

    // Takes the dropped names (true when there are any). The drag source waits for this
    // answer, and a folder on a slow disk could take minutes to list: the names are looked
    // at and listed on a folder-scan worker, and the list is told and messages are shown
    // on the GUI thread once that is done.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    struct Owner;
    struct Drop;

    static int ListDropped(void* drop);
    // The list takes the dropped files over.
    static void Deliver(wxWindow* list, Dropped& dropped);

    // The window the target sits on while it lives; a drop still being listed holds it.
    std::shared_ptr<Owner> m_owner;
};
