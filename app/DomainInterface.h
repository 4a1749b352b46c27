// The theme layout: where each window and control sits, looked up by a path of element
// names in "Themes/face.xml".
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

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

    // Loads the layout file; false when it is missing, does not parse or has no root.
    // A failed load leaves the document empty.
    bool Load();
    bool Reload();
    void SetPath(const wxString& path);

    // Looks up one element by its names, one per level (first match at each level, no
    // backtracking). Answers false when a level is missing; `rect` is then empty, never a
    // leftover of an earlier lookup, so a missing element cannot put a panel on top of
    // another one.
    bool GetRect(const wxArrayString& names, LayoutRect& rect);

    // Splits a ":"-separated path such as "outputwindow:textctrl" and looks it up; a missing
    // element is written to the daily log and answers an empty rectangle.
    LayoutRect GetLayoutRect(const wxString& path);

    // GetLayoutRect on the program's layout (TheDomainInterface); an empty rectangle before
    // start-up has loaded it.
    static LayoutRect SkinRect(const wxString& path);

private:
    bool FindRect(const wxXmlNode* node, const wxArrayString& names, size_t depth);

    wxString m_path;
    std::unique_ptr<wxXmlDocument> m_document;
    LayoutRect m_rect;  // the answer of the latest lookup
};
