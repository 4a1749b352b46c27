// File-system tests and actions used across the program, and the daily log.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class FileUtil {
public:
    virtual ~FileUtil() = default;

    static bool IsFileExists(const wxString& path);
    // Whether `path` names a file wherever the program runs: an absolute path. A relative
    // one would be taken in the program's working folder, a file nobody chose.
    static bool IsWholePath(const wxString& path);
    // True for an existing file or folder.
    static bool IsExists(const wxString& path);
    // Size in bytes, or -1 when the path is not a readable file.
    static int64_t GetFileSize(const wxString& path);
    // Creates one folder level; failures (also an existing folder) are silent.
    static void MakeDir(const wxString& path);
    // Removes a folder; flags as wxDir::Remove takes them (wxPATH_RMDIR_RECURSIVE).
    static bool RemoveDir(const wxString& path, int flags);
    // Today's log file, <user data>/Log/YYYYMMDD.log; creates the Log folder when missing.
    static wxString GetLogPath();
    // Appends folder + "/" + name for each plain, non-hidden file of `folder` whose
    // lower-cased extension equals the extension of `pattern` (the text after its last ".").
    static void ListFiles(const wxString& folder, wxArrayString& list, const wxString& pattern);
    // Asked between the entries of a listing; true ends the listing there.
    using StopCheck = std::function<bool()>;
    // One reading of `folder` for all `patterns`: names[i] becomes the names of the files
    // that ListFiles lists for patterns[i], in the file system's order. A name is looked
    // up only when its extension is wanted and the folder does not say what it names, so
    // a large folder costs no system call per entry beyond the reading. Answers false, the
    // names incomplete, when `stopped` ended the listing.
    static bool ListFileNames(const wxString& folder, const wxArrayString& patterns, std::vector<wxArrayString>& names,
                              const StopCheck& stopped = StopCheck());
    // Appends "# HH:MM:SS " + message to today's log; an empty message writes the separator
    // "# " + 45 dots + "\n". The message brings its own line end; names in it are written
    // readably (ReadableName), so no control character in one can start another line.
    static void WriteLog(const wxString& message);
    // Replaces `path` with `size` bytes readable by the owner alone (0600): written to a
    // temporary file in the same folder, synced and renamed over the target, so a failure
    // leaves the old file whole and no temporary file behind. Answers whether the file was
    // replaced.
    static bool WritePrivateFile(const wxString& path, const void* data, size_t size);
    // Removes what a killed earlier run left in the per-user folder: the work folders of
    // the Word reader and of the e-book converter, and the temporary files of interrupted
    // saves; never anything a running program still holds.
    static void RemoveAbandonedWork();
};
