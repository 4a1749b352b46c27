// The product's names, version and folders, and the file-size text of the file list.
#pragma once

#include <cstdint>

#include <wx/string.h>

namespace ProductInfo {

wxString GetBrandName();           // "Brivexa"
wxString GetProductId();           // "FOLIONIX_BRIVEXA"
wxString GetVersion();             // the project version of the build
wxString GetProductDisplayName();  // "Brivexa Folionix"
wxString GetProductName();
wxString GetAppName();  // caption of every message box
wxString GetWindowTitle();

// Shell folder by its Windows CSIDL number; only the documents folder (5) is known here.
wxString GetShellFolder(int csidl);
wxString GetDocumentsDir();
wxString GetThemesDir();          // <install>/Themes/
wxString GetFacePath();           // <install>/Themes/face.xml
wxString GetOptionPath();         // <install>/option.cfg
wxString GetTemplateDir();        // <install>/Template/
wxString GetPagePath(bool user);  // user copy or install template of page.xml
wxString GetSettingsPath();       // <user data>/FOLIONIX_BRIVEXA.cfg
wxString GetUserDataDir();        // <Documents>/Brivexa files/Brivexa Folionix
wxString GetDefaultOutputDir();   // <Documents>/Brivexa/Brivexa Folionix

// <Documents>/Brivexa<suffix>/Brivexa Folionix, creating both levels on every call.
wxString MakeUserDir(const wxString& suffix);

// "%.1f" with the unit B, KB, MB or GB; 1024 bytes give "1.0KB".
wxString FormatFileSize(uint64_t bytes);
// The same for a size that may be -1 (unreadable file): negative sizes show as "0.0B".
wxString FormatFileSize(int64_t bytes);

}  // namespace ProductInfo
