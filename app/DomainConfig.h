// Per-user settings remembered between runs (last input and output folders), and the
// proxy settings held for the current run only.
//
// GUI thread only: no worker reads it (the update check takes its own copy of the proxy
// when it starts).
#pragma once

#include <wx/string.h>

struct ProxyRecord {
    wxString address;
    wxString port;
    wxString user;
    wxString password;
};

class wxXmlNode;

class DomainConfig {
public:
    explicit DomainConfig(const wxString& path);
    // Writes the two folders back to the settings file.
    virtual ~DomainConfig();

    wxString GetLastConvertDir() const;
    void SetLastConvertDir(const wxString& folder);
    wxString GetLastOutputDir() const;
    void SetLastOutputDir(const wxString& folder);
    ProxyRecord GetProxy() const;
    void SetProxy(const ProxyRecord& proxy);

    // Writes the two folders to the settings file (the destructor does this at exit);
    // answers whether the file now holds them.
    bool Save();

private:
    bool IsValid() const;
    bool CreateDefault(bool force);
    void Load();
    static void SetNodeText(wxXmlNode* element, const wxString& text);
    void SetPath(const wxString& path);

    wxString m_path;
    wxString m_lastConvertDir;
    wxString m_lastOutputDir;
    ProxyRecord m_proxy;
};
