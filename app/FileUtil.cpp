// File helpers and the daily log. Called from the GUI thread and from workers alike, so
// nothing here goes through wx logging (which would pop up dialogs or log off-thread).
#include "FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/log.h>

#include "AtomicFile.h"
#include "FileNames.h"
#include "LockedFolder.h"
#include "Platform.h"
#include "ProductInfo.h"

namespace {

std::string Narrow(const wxString& path)
{
    return platform::PathBytes(path);
}

bool StatPath(const wxString& path, struct stat& st)
{
    return !path.empty() && stat(Narrow(path).c_str(), &st) == 0;
}

// The text after the last "." (the whole text when it holds none).
wxString ExtensionOf(const wxString& name)
{
    int dot = name.Find('.', true);
    return dot == wxNOT_FOUND ? name : name.Mid(dot + 1);
}

std::mutex g_logMutex;

}  // namespace

bool FileUtil::IsFileExists(const wxString& path)
{
    struct stat st;
    return StatPath(path, st) && !S_ISDIR(st.st_mode);
}

bool FileUtil::IsWholePath(const wxString& path)
{
    return path.StartsWith("/");
}

bool FileUtil::IsExists(const wxString& path)
{
    struct stat st;
    return StatPath(path, st);
}

int64_t FileUtil::GetFileSize(const wxString& path)
{
    // Only plain files have a size worth showing; opening a FIFO or a device could block.
    // Asked for every file added to the list: two system calls, no file opened.
    const std::string narrow = Narrow(path);
    struct stat st;
    if (narrow.empty() || stat(narrow.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    if (faccessat(AT_FDCWD, narrow.c_str(), R_OK, AT_EACCESS) != 0)
        return -1;  // unreadable
    return static_cast<int64_t>(st.st_size);
}

void FileUtil::MakeDir(const wxString& path)
{
    platform::MakeFolder(Narrow(path));
}

bool FileUtil::RemoveDir(const wxString& path, int flags)
{
    wxLogNull quiet;
    return wxDir::Remove(path, flags);
}

wxString FileUtil::GetLogPath()
{
    wxString folder = ProductInfo::GetUserDataDir() + "/Log";
    MakeDir(folder);
    wxString day = wxDateTime::Now().Format("%Y-%m-%d");
    day.Replace("-", "");
    return folder + "/" + day + ".log";
}

void FileUtil::ListFiles(const wxString& folder, wxArrayString& list, const wxString& pattern)
{
    const wxString wanted = ExtensionOf(pattern);
    DIR* dir = opendir(Narrow(folder).c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;  // hidden files, "." and ".."
        const wxString name = platform::PathFromBytes(entry->d_name);
        wxString path = folder + "/" + name;
        struct stat st;
        if (!StatPath(path, st) || !S_ISREG(st.st_mode))
            continue;
        if (ExtensionOf(name).Lower() == wanted)
            list.Add(path);
    }
    closedir(dir);
}

void FileUtil::WriteLog(const wxString& message)
{
    wxString line = "# ";
    if (message.empty()) {
        line += wxString('.', 45) + "\n";
    } else {
        // One entry a line: a line break or another control character that a file name
        // brings into the message is written visibly, and only the message's own line end
        // ends the line.
        const bool ended = message.EndsWith("\n");
        line += wxDateTime::Now().Format("%H:%M:%S") + " " +
                platform::ReadableName(ended ? message.Left(message.length() - 1) : message) + (ended ? "\n" : "");
    }
    const wxScopedCharBuffer bytes = line.utf8_str();

    // The GUI and the conversion worker both log: one writer at a time, and O_APPEND so
    // every line lands at the end of the file, also the first line of a new day.
    std::lock_guard<std::mutex> lock(g_logMutex);
    int fd = open(Narrow(GetLogPath()).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    platform::WriteAll(fd, bytes.data(), bytes.length());
    close(fd);
}

void FileUtil::RemoveAbandonedWork()
{
    // The per-user folder is the work folder docmill and ebookrender are given; these are
    // the names of the sub-folders they make in it.
    const std::string folder = Narrow(ProductInfo::GetUserDataDir());
    platform::RemoveAbandonedFolders(folder, {"docreader-", "ebookrender-"});
    platform::RemoveAbandonedTemporaries(folder);
}

bool FileUtil::WritePrivateFile(const wxString& path, const void* data, size_t size)
{
    return platform::WriteFileAtomically(Narrow(path), data, size, 0600);
}
