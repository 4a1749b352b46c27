// Program and install folders; opening a folder.
#include "AppUtil.h"

#include "FileNames.h"
#include "Platform.h"

// Example: "C:\app\bin\tool" becomes "C:/app/bin/tool"; its last "/" is at index 10, which gives
// "C:/app/bin".
wxString AppUtil::DirOfPath(const wxString& programPath)
{
    wxString path = programPath;
    path.Replace("\\", "/");
    int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : path.Left(slash);
}

wxString AppUtil::GetAppDir()
{
    return DirOfPath(platform::PathFromBytes(platform::GetExecutablePath()));
}

wxString AppUtil::GetInstallDir()
{
    wxString app = GetAppDir();
    // Cuts one more level: "/opt/prog/bin" gives "/opt/prog". A program folder directly under the
    // root, such as "/bin", gives empty text.
    int slash = app.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : app.Left(slash);
}

void AppUtil::OpenFolder(const wxString& path)
{
    platform::OpenInShell(path);
}
