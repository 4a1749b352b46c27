// The option file (help, support, update and download addresses) and the PDF page
// options, read from the user's page.xml that starts as a copy of the installed template.
//
// GUI thread only: no worker reads it (a run reads the page options from its snapshot, the
// update check its address from its own request).
#pragma once

#include <memory>

#include <wx/string.h>

#include "PageOption.h"

class wxXmlDocument;
class wxXmlNode;

class DomainOption {
public:
    explicit DomainOption(const wxString& optionPath);
    // The same with the template and user page files named explicitly.
    DomainOption(const wxString& optionPath, const wxString& templatePath, const wxString& userPath);
    virtual ~DomainOption();

    // Reads the option file, then the page options.
    void Load();

    PageOption GetPageOption() const;
    // Stores the record and puts it into the page document; SavePage writes the file.
    void SetPageOption(const PageOption& option);
    // Writes the page document to the user page.xml (owner-only permissions: it holds
    // passwords). Answers false when the file could not be written.
    bool SavePage();

    wxString GetHelpUrl() const;
    wxString GetSupportUrl() const;
    wxString GetUpdateUrl() const;  // ends in "-update.xml" when the option file names a base
    wxString GetDownloadUrl() const;
    void SetPath(const wxString& optionPath);

private:
    bool LoadInfo();
    bool ParseInfo(const wxXmlNode* list);
    void LoadPage();
    bool ParsePage(wxXmlNode* list);
    void MakeFreshPageDocument();
    void WriteOptionToDocument();

    wxString m_optionPath;
    std::unique_ptr<wxXmlDocument> m_info;
    wxString m_texts[7];
    wxString m_templatePath;
    wxString m_userPath;
    std::unique_ptr<wxXmlDocument> m_page;
    // The three elements of the page document that hold the attributes, in file order.
    wxXmlNode* m_pageNodes[3] = {nullptr, nullptr, nullptr};
    PageOption m_option;
};
