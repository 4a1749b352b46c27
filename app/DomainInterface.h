// The theme layout: where each window and control sits, looked up by a path of element names.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlDocument;

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DomainInterface {
public:
    explicit DomainInterface(const wxString& path);
    virtual ~DomainInterface();

    bool Load();

private:
    wxString m_path;
    std::unique_ptr<wxXmlDocument> m_document;
    LayoutRect m_rect;
};
