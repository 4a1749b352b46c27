// The folders a run writes its outputs into. A writer syncs its own file before it renames
// it into place and leaves the folder alone; the run makes the renames last, once per
// folder, when it is over, and clears each folder of what killed runs left in it before it
// writes there.
#pragma once

#include <memory>

#include <wx/string.h>

// While one lives on a thread, it gathers the output folders that the drivers on that
// thread use. A set begun while another lives on the same thread belongs to that one. The
// conversion worker's body holds one for the whole run.
class RunOutputFolders {
public:
    RunOutputFolders();
    // Syncs each folder the run used once, in the order first used. A folder that refuses
    // (one its user may write to but not list, a file system that will not) fails no
    // output: each stands whole under its name already.
    ~RunOutputFolders();
    RunOutputFolders(const RunOutputFolders&) = delete;
    RunOutputFolders& operator=(const RunOutputFolders&) = delete;

    // Before an output of the run is written into `folder`. The first time, removes the
    // temporary files that killed runs left there, those no living writer holds; nothing
    // else in the folder is touched. Does nothing on a thread without a set.
    static void Use(const wxString& folder);

private:
    class Folders;
    // The set of this thread; null while none lives.
    static Folders*& Current();

    std::unique_ptr<Folders> m_folders;  // null when it belongs to an outer set
};
