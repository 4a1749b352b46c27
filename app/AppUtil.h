// Program and install folders, and opening a folder in the desktop's file manager.
#pragma once

#include <wx/string.h>

class AppUtil {
public:
    virtual ~AppUtil() = default;

    // Folder of the running program, without a trailing "/".
    static wxString GetAppDir();
    // Parent of the program folder: where option.cfg, page.xml, Themes/ and font/ live.
    static wxString GetInstallDir();
    // The folder part of a program path: backslashes become "/", cut before the last "/"
    // (empty when the path holds no "/").
    static wxString DirOfPath(const wxString& programPath);
    // Opens a folder in the file manager; the result is not reported.
    static void OpenFolder(const wxString& path);
};
