// File helpers and the daily log. Called from the GUI thread and from workers alike, so
// nothing here goes through wx logging (which would pop up dialogs or log off-thread).
#include "FileUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <utility>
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

// Whether a folder entry names a plain file, a link to one included. The folder says so
// for most entries itself; only the others are looked up.
bool IsPlainFile(DIR* dir, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return false;
    struct stat st;
    return fstatat(dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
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
    // Asked for every file of a large folder: no text is made for the test.
    return !path.empty() && path[0] == '/';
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
    std::vector<wxArrayString> names;
    ListFileNames(folder, wxArrayString(1, &pattern), names);
    for (const wxString& name : names[0])
        list.Add(folder + "/" + name);
}

bool FileUtil::ListFileNames(const wxString& folder, const wxArrayString& patterns, std::vector<wxArrayString>& names,
                             const StopCheck& stopped)
{
    names.assign(patterns.size(), wxArrayString());
    // Every pattern that wants an extension; a pattern given twice lists its files twice.
    std::vector<std::pair<wxString, size_t>> wanted;
    for (size_t i = 0; i < patterns.size(); ++i)
        wanted.emplace_back(ExtensionOf(patterns[i]), i);
    DIR* dir = opendir(Narrow(folder).c_str());
    if (!dir)
        return true;
    bool complete = true;
    for (;;) {
        if (stopped && stopped()) {
            complete = false;
            break;
        }
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue;  // hidden files, "." and ".."
        // A "." byte is never part of a longer character, so the text after the last one
        // reads as the name's extension.
        const char* dot = std::strrchr(entry->d_name, '.');
        const wxString extension = platform::PathFromBytes(dot ? dot + 1 : entry->d_name).Lower();
        const auto isWanted = [&extension](const std::pair<wxString, size_t>& each) { return each.first == extension; };
        if (std::none_of(wanted.begin(), wanted.end(), isWanted) || !IsPlainFile(dir, *entry))
            continue;
        const wxString name = platform::PathFromBytes(entry->d_name);
        for (const auto& each : wanted)
            if (isWanted(each))
                names[each.second].Add(name);
    }
    closedir(dir);
    return complete;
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
