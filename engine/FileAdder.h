// Adding files to the list: the open-file dialog's choice, the folder listing, and the
// folder scan that runs on its own worker. Every result is a list of whole, absolute paths,
// one entry a file. The dialog and the file list are the GUI's; it installs them here.
#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "FileRowInfo.h"

struct ConvertModeInfo;
class TaskGroup;
class wxEvtHandler;

class FileAdder {
public:
    virtual ~FileAdder() = default;

    // Shows the open-file dialog in `folder` with `filter` (as MakeDialogFilter makes it)
    // and answers the chosen paths, none when cancelled.
    using FileChooser = std::function<wxArrayString(const wxString& folder, const wxString& filter)>;
    // The file list's event handler, or null while there is none.
    using ListFinder = std::function<wxEvtHandler*()>;
    // GUI thread, before the first use; null uninstalls (no dialog, no list).
    static void InstallFileChooser(FileChooser chooser);
    static void InstallListFinder(ListFinder finder);

    // GUI thread: the open-file dialog in `folder` with the current mode's filter. Answers
    // the chosen files the mode accepts (empty when cancelled or none).
    static wxArrayString AddFilesDialog(const wxString& folder);

    // Those `paths` that are whole and whose lower-cased extension the current mode accepts;
    // the others are told of in one " Fail to open file  \n " notice.
    static wxArrayString AcceptChosenFiles(const wxArrayString& paths);

    // A filter as the dialog offers it: the file chooser matches case-sensitively, so
    // every pattern is offered as written and in the other case ("*.txt;*.TXT").
    static wxString MakeDialogFilter(const wxString& filter);

    // Appends to `list` the files directly in `folder` that match the masks, mask by mask
    // in order and within a mask by name (NameBefore); answers how many it appended. The
    // folder is read once for all the masks. A folder that is not whole lists nothing, and
    // neither does a listing that `stopped` ended (asked between the folder's entries).
    static int CollectFiles(const wxArrayString& masks, const wxString& folder, wxArrayString& list,
                            const std::function<bool()>& stopped = std::function<bool()>());

    // Looks each path up once with ConvertMode::MakeRow in `mode`, the answers in the
    // paths' order, so that the list gets its rows without touching a file. Meant for a
    // scan worker: a file on a slow mount may take long, so several threads look up at
    // once, and `stopped` is asked, from any of them, between the files; once it answers
    // true the answer is empty.
    static std::vector<AddedFile> LookUpFiles(const ConvertModeInfo& mode, const wxArrayString& paths,
                                              const std::function<bool()>& stopped = std::function<bool()>());

    // The order of a folder's files, as a file manager shows them: numbers compare as
    // numbers ("f2" before "f10"), letters without regard to case ("F3" between "f2" and
    // "f10"). Names equal but for case or leading zeros keep a fixed order among them.
    static bool NameBefore(const wxString& a, const wxString& b);

    // GUI thread: scans `folder` on a worker of its own (AddFolder), counted among the scan
    // workers that the program's exit stops and waits for. Answers whether it started.
    static bool StartFolderScan(const wxString& folder);
    // GUI thread: runs `body` with `user` on a scan worker of its own, as StartFolderScan
    // does. Answers whether it started; when not, the body never ran and `user` is still
    // the caller's.
    static bool StartScan(void* user, int (*body)(void*));
    // The folder scans that live. Once it is asked to stop, no scan hands a result or a
    // message over any more, and the scans stop listing.
    static TaskGroup& ScanWorkers();
    // For the scans to ask between the entries they list: the scans were asked to stop.
    static bool IsScanStopped();
    // GUI thread: whether a scan's result, found in the mode `modeId`, may still reach the
    // list: the mode is still that one, the program is not closing and the scans were not
    // asked to stop.
    static bool MayDeliverScan(int modeId);

    // TaskThread body; `folder` is a heap wxString* that the body takes over and deletes.
    // Scans the folder with the current mode's masks, looks the found files up
    // (LookUpFiles) and hands them to the file list (EVT_ADD_FILES, id 2006) on the GUI
    // thread, or tells the user that none matched. A result that reaches the GUI thread
    // after the mode has changed is dropped.
    static int AddFolder(void* folder);

    // GUI thread: the scan's delivery. Sends EVT_ADD_FILES with `files` to the file list
    // while the mode is still `modeId`, the program is not closing and the scans were not
    // asked to stop; answers whether it did.
    static bool DeliverScanResult(int modeId, std::vector<AddedFile> files);
};
