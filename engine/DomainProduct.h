// What the current conversion mode accepts and produces, for everybody but the drivers;
// the mode's tables are callable on any thread, the support page address on the GUI
// thread only (it reads the option object).
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class DomainProduct {
public:
    virtual ~DomainProduct() = default;

    // Each answers empty (or false) while no mode is installed.
    static wxString GetFileFilter();
    static wxArrayString GetFileMasks();
    static wxString GetOutputExt();
    static bool IsSupportedExt(const wxString& ext);
    // The filter up to its first "|", e.g. "TXT files(*.txt)".
    static wxString GetFilterName();
    // The support page address of the option file.
    static wxString GetSupportUrl();
};
